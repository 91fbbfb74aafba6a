#include <stdexcept>

#include "desktop/fixtures.h"
#include "update/app_update_info.h"
#include "update/info_plist.h"

namespace tralio {
namespace {

/// A shell in namespaces of its own: it sees the machine's folders, except an empty /Applications, and only
/// the processes that it starts. These end with this object. Needs no privileges, but user namespaces must be
/// allowed.
class OwnMachine final {
public:
    explicit OwnMachine(const QProcessEnvironment& environment) {
        QStringList arguments =
            u"--unshare-user --unshare-pid --as-pid-1 --die-with-parent --proc /proc --dir /Applications"_s
                .split(u' ');
        for (const QString& name : QDir::root().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name != u"proc" && name != u"Applications")
                arguments += {u"--dev-bind-try"_s, u'/' + name, u'/' + name};
        m_shell.setProcessEnvironment(environment);
        m_shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_shell.start(u"bwrap"_s, arguments + QStringList{u"/bin/bash"_s});
        if (run(u"echo $$"_s) != u"1")
            throw std::runtime_error("no namespaces can be made");
    }
    OwnMachine(const OwnMachine&) = delete;
    OwnMachine& operator=(const OwnMachine&) = delete;
    ~OwnMachine() {
        m_shell.kill();
        m_shell.waitForFinished();
    }

    /// The standard output of the command, trimmed.
    QString run(const QString& command) {
        const QByteArray endOfOutput = "--- end of output ---";
        m_shell.write(command.toUtf8() + "\necho -n '" + endOfOutput + "'\n");
        QByteArray output;
        const auto isAnswered = [&] {
            output += m_shell.readAllStandardOutput();
            return output.endsWith(endOfOutput);
        };
        if (!waitUntil(isAnswered, 10))
            throw std::runtime_error("the shell of the machine does not answer");
        output.chop(endOfOutput.size());
        return QString::fromUtf8(output).trimmed();
    }

    /// The executables of the running processes, whether or not the files still exist.
    QStringList runningPrograms() {
        return run(QStringLiteral("readlink /proc/[0-9]*/exe"))
            .remove(QStringLiteral(" (deleted)"))
            .split(u'\n');
    }

private:
    QProcess m_shell;
};

constexpr int swapLimit = 40;  // seconds; the script itself sleeps for 1.7
const QString installedProgram = u"/Applications/Tralio.app/Contents/MacOS/TralioApp"_s;

/// Of the updating program's key pair.
constexpr auto privateKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MC4CAQAwBQYDK2VwBCIEINcXml/wSjXBN6flTZCppHqSi77xrpmuSV3J/t7/jDry\n"
    "-----END PRIVATE KEY-----\n";

/// A machine with version 1.0.9 installed, and a server that offers 1.0.10, at first with another
/// archive's signature.
struct BundleSwapTest : testing::Test {
    BundleSwapTest() { QDir().mkpath(folder.filePath(u"tmp"_s)); }

    /// For the programs run on that machine.
    QProcessEnvironment pointedHere(QProcessEnvironment environment) const {
        environment.insert(u"TMPDIR"_s, folder.filePath(u"tmp"_s));
        environment.insert(u"UPDATE_LOG"_s, log);
        environment.insert(u"UPDATE_MANIFEST"_s, address(u"/version.json"_s));
        return environment;
    }

    QString address(const QString& path) const { return u"http://127.0.0.1:%1"_s.arg(server.port()) + path; }

    /// Makes Tralio.app of `version`, in the folder of that name, with `program` as its executable.
    QString makeBundle(const QString& version, const QString& program) const {
        const QString parent = folder.filePath(version);
        QDir().mkpath(parent);
        runToEnd(u"cp"_s, {u"-R"_s, QStringLiteral(TRALIO_BUNDLE), parent});
        runToEnd(u"cp"_s, {program, parent + u"/Tralio.app/Contents/MacOS/TralioApp"_s});
        const QString plist = parent + u"/Tralio.app/Contents/Info.plist"_s;
        writeFile(plist, contentOf(plist).replace(">" TRALIO_VERSION "<", '>' + version.toUtf8() + '<'));
        return parent;
    }

    void install(OwnMachine& machine, const QString& version, const QString& program) const {
        machine.run(u"cp -R '%1/Tralio.app' /Applications"_s.arg(makeBundle(version, program)));
    }

    QByteArray signatureOf(const QString& file) const {
        const QString key = writeFile(folder.filePath(u"key.pem"_s), privateKey);
        runToEnd(QStringLiteral(SIGN_PROGRAM), {file, key});
        return contentOf(file + u".sig"_s);
    }

    void offer(const QString& version, const QString& program) {
        const QString parent = makeBundle(version, program);
        runToEnd(QStringLiteral(CMAKE_PROGRAM),
            {u"-E"_s, u"tar"_s, u"cf"_s, u"Tralio.zip"_s, u"--format=zip"_s, u"Tralio.app"_s}, parent);
        const QByteArray archive = contentOf(parent + u"/Tralio.zip"_s);
        const QByteArray signature = signatureOf(parent + u"/Tralio.zip"_s);
        const QByteArray other = signatureOf(writeFile(folder.filePath(u"other"_s), "another archive"));
        const AppUpdateInfo info{version, u"Nhanh hơn"_s, address(u"/Tralio.zip"_s), std::nullopt};
        server.repliesBy([=, given = 0](const StandInModel::Request& request) mutable {
            if (request.target == "/Tralio.zip.sig")
                return StandInReply::withBody(200, given++ == 0 ? other : signature);
            return StandInReply::withBody(200, request.target == "/Tralio.zip" ? archive : info.toJson());
        });
    }

    QString installedVersion(OwnMachine& machine) const {
        const QString copy = folder.filePath(u"installed.plist"_s);
        machine.run(u"cp /Applications/Tralio.app/Contents/Info.plist '%1'"_s.arg(copy));
        return infoPlistText(copy, u"CFBundleShortVersionString"_s).value_or(QString());
    }

    QTemporaryDir folder;
    const QString log = folder.filePath(u"log"_s);
    StandInModel server;
};

TEST_F(BundleSwapTest, a_program_replaces_itself_by_a_newer_one_that_then_is_up_to_date) {
    const QString program = QStringLiteral(UPDATING_PROGRAM);
    OwnMachine machine(pointedHere(QProcessEnvironment::systemEnvironment()));
    install(machine, u"1.0.9"_s, program);
    machine.run(u"touch /Applications/Tralio.app/Contents/of_the_old_version"_s);
    offer(u"1.0.10"_s, program);

    machine.run(installedProgram + u" &> /dev/null &"_s);
    EXPECT_TRUE(waitUntil(
        [&] {
            return contentOf(log).endsWith(
                "1.0.9: Đã có bản cập nhật mới: v1.0.10\n"
                "1.0.9: Không thể chạy tiến trình cập nhật: "
                "Chữ ký của file cập nhật không đúng, file có thể đã bị thay đổi.\n"
                "1.0.10: Bạn đang dùng phiên bản mới nhất (v1.0.10).\n");
        },
        swapLimit))
        << contentOf(log).constData();
    EXPECT_EQ(installedVersion(machine), u"1.0.10"_s);
    EXPECT_EQ(machine.run(u"ls /Applications /Applications/Tralio.app/Contents"_s).simplified(),
        u"/Applications: Tralio.app /Applications/Tralio.app/Contents: Helpers Info.plist MacOS"_s);
    EXPECT_EQ(machine.runningPrograms().count(installedProgram), 1);
    // Afterwards the script deletes what it unpacked.
    EXPECT_TRUE(waitUntil([this] {
        const QDir temporary(folder.filePath(u"tmp"_s));
        return temporary.entryList(QDir::AllEntries | QDir::NoDotAndDotDot) ==
            QStringList{u"tralio_updater.sh"_s};
    }));
}

TEST_F(BundleSwapTest, the_program_itself_takes_the_place_of_one_that_does_not_end_by_itself) {
    const VirtualDesktop desktop;
    QProcessEnvironment environment = pointedHere(desktop.environment());
    environment.insert(u"UPDATE_STUBBORN"_s, u"1"_s);
    OwnMachine machine(environment);
    install(machine, u"1.0.9"_s, QStringLiteral(UPDATING_PROGRAM));
    offer(u"1.0.10"_s, QStringLiteral(TRALIO_BUNDLE "/Contents/MacOS/TralioApp"));

    machine.run(installedProgram + u" &> /dev/null &"_s);
    EXPECT_TRUE(waitUntil([&desktop] { return desktop.isVisible(u"^tralio$"_s); }, swapLimit));
    EXPECT_EQ(installedVersion(machine), u"1.0.10"_s);
    EXPECT_EQ(machine.runningPrograms().count(installedProgram), 1);
}

}  // namespace
}  // namespace tralio
