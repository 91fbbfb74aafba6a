#include "engine/loopback.h"
#include "programs/http/http_test_support.h"
#include "programs/http/redirections.h"

namespace tralio {
namespace {

using Connection = RawServer::Connection;

TEST_F(HttpTest, no_answer_is_ever_another_texts_and_no_text_is_sent_twice) {
    const QByteArray early = "HTTP/1.1 103 Early Hints\r\nLink: </a.css>\r\n\r\n";
    const QByteArray answer = "(the answer to the text)";
    const QByteArray unasked = reply("nobody asked");
    struct Case {
        const char* what;
        std::vector<QByteArray> sent;
        std::chrono::milliseconds pause = 0ms;  ///< after each of them
        bool endsAtNextText = false;
    };
    const Case cases[] = {
        {"a hint and the answer at once", {early + answer}},
        {"a hint, and the answer later", {early, answer}, 150ms},
        {"another answer that nobody asked for", {answer, unasked}},
        {"a time-out on the idle connection", {answer, reply("late", "HTTP/1.1 408 Request Timeout\r\n")}},
        {"another answer, later", {answer, unasked}, 30ms},
        {"an end after the next text was read", {answer}, 0ms, true},
    };
    for (const Case& given : cases) {
        RawServer server([&](Connection& peer) {
            const QByteArray request = peer.readRequest();
            const QByteArray text = request.mid(request.indexOf("\r\n\r\n") + 4);
            for (QByteArray bytes : given.sent) {
                peer.send(bytes.replace(answer, reply("of " + text)));
                peer.wait(given.pause);
            }
            if (given.endsAtNextText)
                (void)peer.readRequest();
            else
                peer.waitForEnd();
        });
        for (const QByteArray text : {"one", "two", "three"})
            EXPECT_EQ(wordsOf(post(urlOf(server), text)), u"200 of "_s + QString::fromUtf8(text))
                << given.what;
        EXPECT_EQ(server.posts(), 3) << given.what;
    }
}

TEST_F(HttpTest, what_goes_wrong_is_told_as_what_it_is) {
    struct Case {
        const char* what;
        Script script;
        std::string told;
        int posts = 1;
    };
    constexpr auto entered = AddressOrigin::enteredByUser;
    const auto words = [&](CURLcode code) { return failureWords({.code = code}, "peer", entered); };
    const auto redirecting = [](const QByteArray& status, const QByteArray& location) {
        return answering(reply({}, "HTTP/1.1 " + status + " Go\r\nLocation: " + location + "\r\n"));
    };
    const std::string broken = words(CURLE_RECV_ERROR);
    const std::string silent = words(CURLE_GOT_NOTHING);
    const std::string circles = tooManyRedirectionsWords("peer", entered);
    const std::string refused = refusedRedirectionWords("peer", entered);
    const QByteArray end = "\r\n\r\n";
    const std::string headers = tooLargeHeadersWords("peer");
    const auto status = [](const QByteArray& line) { return "HTTP/1.1 " + line + "\r\n"; };
    const auto resetting = [](const QByteArray& bytes) {
        return [bytes](Connection& other) {
            answering(bytes)(other);
            other.wait(Time(30));
            other.reset();
        };
    };
    const QByteArray ok = status("200 OK");
    const StandInReply compressed = StandInReply::gzipped(u"nén"_s);
    const QByteArray gzip = "Content-Encoding: gzip\r\n";
    const QByteArray chunks = ok + "Transfer-Encoding: chunked" + end + "5\r\nhello\r\n";
    const QByteArray gzipHead("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    const std::string endless = tooLargeReplyWords("peer", 16 << 20);
    const Case cases[] = {
        {"ends before reading", [](Connection&) {}, "*", 0},
        {"resets before reading", [](Connection& other) { other.reset(); }, "*", 0},
        {"ends after reading", answering({}), silent},
        {"resets after reading", resetting({}), broken},
        {"no content, with a length", answering(status("204 No Content") + "Content-Length: 5" + end), "204"},
        {"chunks", answering(chunks + "0" + end), "200 hello"},
        {"cut within a chunk", answering(chunks + "9\r\nwo"), broken},
        {"reset within its length", resetting(ok + "Content-Length: 9" + end + "hello"), broken},
        {"to the end of the connection", answering(ok + "\r\nhello"), "200 hello"},
        {"one header of 300 KB", answering(ok + "A: " + QByteArray(300'000, 'a') + end), headers},
        {"cut between chunks", answering(chunks), broken},
        {"cut short of its length", answering(ok + "Content-Length: 9" + end + "hello"), broken},
        {"cut in the head", answering(ok + "Content-"), "*"},
        {"20,000 headers", answering(ok + QByteArray("A: 12345678\r\n").repeated(20'000) + "\r\n"), headers},
        {"compression", answering(reply(compressed.body, ok + gzip)),
            "200 " + StandInReply::translation(u"nén"_s).body.toStdString()},
        {"another protocol", answering(status("101 Switching Protocols") + "Upgrade: x" + end + "\x01\x02"),
            "101"},
        {"garbled compression", answering(reply("not gzip", ok + gzip)), words(CURLE_BAD_CONTENT_ENCODING)},
        {"a body of 5 MB", answering(reply(QByteArray(5'000'000, 'x'))), tooLargeReplyWords("peer", 4 << 20)},
        {"a chunk's extension without end", answering(chunks + "5;" + QByteArray(20'000'000, 'x')), endless},
        {"empty blocks without end",
            answering(ok + gzip + "\r\n" + gzipHead + QByteArray("\0\0\0\xff\xff", 5).repeated(4'000'000)),
            endless},
        {"no HTTP", answering("hello\n"), "no HTTP"},
        {"a status without a number", answering("HTTP/1.1 OK" + end), "no HTTP"},
        {"an alert of TLS", answering("\x15\x03\x01"), "no HTTP"},
        {"a hint and nothing more", answering("HTTP/1.1 103 Early Hints" + end), broken},
        {"a length that is no number", answering(ok + "Content-Length: x" + end + "x"),
            words(CURLE_WEIRD_SERVER_REPLY)},
        {"to be fetched elsewhere",
            [](Connection& other) {
                for (QByteArray request; !(request = other.readRequest()).isEmpty();)
                    other.send(request.startsWith("GET /seen ")
                            ? reply("fetched")
                            : reply({}, "HTTP/1.1 303 See Other\r\nLocation: ../seen\r\n"));
            },
            "200 fetched"},
        {"round in circles", redirecting("303", "/v1"), circles},
        {"to a part of the same page", redirecting("307", "#part"), circles},
        {"elsewhere", redirecting("307", "http://127.0.0.1:1/v1"), refused},
    };
    for (const Case& given : cases) {
        RawServer server(given.script);
        const Stopwatch time;
        QString text = wordsOf(post(urlOf(server)));
        EXPECT_LT(time.elapsed(), 5'000) << given.what;
        EXPECT_EQ(server.posts(), given.posts) << given.what;
        const std::string told = text.replace(QUrl(urlOf(server)).authority(), u"peer"_s).toStdString();
        if (given.told == "*")  // the system decides which of the two it sees
            EXPECT_TRUE(told == broken || told == silent) << given.what << ": " << told;
        else
            EXPECT_EQ(told, given.told) << given.what;
    }
    int port = 0;
    {
        port = RawServer([](Connection&) {}).port();
    }
    EXPECT_EQ(wordsOf(post(u"http://me:secret@127.0.0.1:%1/"_s.arg(port))),
        u"Không thể kết nối tới 127.0.0.1:%1: kết nối bị từ chối. Vui lòng kiểm tra lại Base URL và máy chủ có đang chạy không."_s
            .arg(port));
}

TEST_F(HttpTest, a_text_goes_to_one_address_once_in_whatever_form_that_is_written) {
    const Address plain = addressOf("https://peer/v1");
    for (const char* form : {"https://peer/v1", "https://PEER:443/v1", "https://me@peer/a/../v1#part"})
        for (const bool withText : {true, false})
            EXPECT_EQ(RedirectionTrail()
                          .whyNotToFollow(addressOf(form), plain, withText, AddressOrigin::enteredByUser)
                          .empty(),
                !withText)
                << form;
}

TEST_F(HttpTest, only_http_and_https_are_followed_and_what_has_no_host_says_so) {
    const QString foreign = QString::fromStdString(unsupportedSchemeWords(AddressOrigin::enteredByUser));
    for (const QString& url : {u"127.0.0.1/v1"_s, u"localhost:80/v1"_s, u"file:///etc/passwd"_s})
        EXPECT_EQ(wordsOf(post(url)), foreign) << url.toStdString();
    for (const QString& url : {u"http:///v1"_s, u"http:/127.0.0.1/v1"_s, u"https:127.0.0.1"_s})
        EXPECT_EQ(wordsOf(post(url)), u"Base URL không có tên máy chủ."_s) << url.toStdString();
    EXPECT_EQ(wordsOf(download(u"file:///etc/passwd"_s)),
        u"Địa chỉ tải về không bắt đầu bằng http:// hoặc https://."_s);
}

TEST_F(HttpTest, a_text_stays_with_its_origin_and_a_download_never_leaves_https) {
    struct Case {
        const char* from;
        const char* location;
        bool text;
        bool download;
        std::string to = {};  ///< where that has to be told
    };
    const Case cases[] = {
        {"https://a.test/v1", "https://a.test:443/v2", true, true},
        {"http://a.test/v1", "http://me:secret@A.TEST:80/v 2#c", true, true, "http://a.test/v%202"},
        {"http://a.test:8080/", "http://a.test:8081/", false, true},
        {"http://a.test/", "//b.test/x", false, true, "http://b.test/x"},
        {"http://a.test/", "https://a.test/", false, true},
        {"https://a.test/", "http://a.test/", false, false},
        {"http://a.test/", "ftp://a.test/", false, false},
        {"http://a.test/", "http:///a.test/", false, true},  // and gets no further
        {"http://a.test/b/c?d=/e", "f g?%20ă", true, true, "http://a.test/b/f%20g?%20%c4%83"},
        {"http://a.test/b/c?d", "?e:f", true, true, "http://a.test/b/c?e:f"},
        {"http://a.test/b/c?d", "#e", true, true, "http://a.test/b/c?d"},
        {"http://a.test/b/c/d", "../e", true, true, "http://a.test/b/e"},
        {"http://xn--bcher-kva.test/", "http://b\u00fccher.test/", true, true, "http://xn--bcher-kva.test/"},
        {"http://[fe80::1%25Eth0]:8080/a", "/b", true, true, "http://[fe80::1%25Eth0]:8080/b"},
    };
    for (const Case& given : cases) {
        Address from = addressOf(given.from);
        from.name = "as entered";
        const Address to = resolved(from, given.location);
        const auto isFollowed = [&](AddressOrigin origin) {
            return whyNotToFollow(from, to, origin).empty();
        };
        EXPECT_EQ(isFollowed(AddressOrigin::enteredByUser), given.text) << given.location;
        EXPECT_EQ(isFollowed(AddressOrigin::programsOwn), given.download) << given.location;
        EXPECT_EQ(to.name == from.name, given.text) << given.location;
        if (!given.to.empty())
            EXPECT_EQ(to.text, given.to);
    }
    for (const char* own : {"http://[::1]/", "http://[::1]:8080/", "http://%31%32%37.1/"})
        EXPECT_TRUE(isLoopback(addressOf(own).host)) << own;
    EXPECT_FALSE(isLoopback(addressOf("http://127.0.0.1./").host)) << "a name server's to answer";
    std::atomic<int> port = 0;
    RawServer server([&port](Connection& peer) {
        const QByteArray request = peer.readRequest();
        const QByteArray next = "Location: http://b\u00fccher.localhost:" + QByteArray::number(port) + "/v2";
        if (request.contains("/v1"))
            peer.send(reply("on the way", "HTTP/1.1 307 See\r\n" + next + "\r\nSet-Cookie: a=b\r\n"));
        else
            peer.send(reply(request.contains("Cookie")                   ? "cookie"
                    : request.contains("Authorization: Basic")           ? "login"
                    : request.contains("Host: xn--bcher-kva.localhost:") ? request.last(4)
                                                                         : "elsewhere"));
    });
    port = server.port();
    const QString given = u"http://b\u00fccher.localhost:%1/v1"_s.arg(server.port());
    EXPECT_EQ(wordsOf(post(given)), u"200 text"_s) << "the text goes along, and no cookie";
    EXPECT_EQ(server.posts(), 2);
    const QString named = u"http://user:password@127.0.0.1:%1/v1"_s.arg(server.port());
    EXPECT_EQ(wordsOf(download(named)), u"200"_s) << "nor a login that stands in the address";
}

TEST_F(HttpTest, a_download_is_decoded_also_when_it_is_compressed_in_spite_of_what_was_asked) {
    const QByteArray compressed = StandInReply::gzipped(u"Xin chào"_s).body;
    RawServer server([&compressed](Connection& peer) {
        EXPECT_TRUE(peer.readRequest().contains("Accept-Encoding: identity\r\n"));
        peer.send(reply(compressed, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"));
    });
    EXPECT_EQ(wordsOf(download(urlOf(server))), u"200"_s);
    EXPECT_TRUE(downloaded.contains("Xin chào")) << downloaded.toStdString();
    EXPECT_EQ(announced, std::nullopt) << "the size is of other bytes";
}

TEST_F(HttpTest, silence_is_ended_to_the_moment_and_movement_either_way_is_none) {
    // In real time, for the process has a clock of its own; a machine that is busy all the time is not waited
    // for.
    qint64 silence = 0;
    for (int tries = 0; tries < 5 && (tries == 0 || silence > 450); ++tries) {
        const Stopwatch time;
        std::atomic<qint64> lastByte = 0;
        RawServer trickling([&](Connection& peer) {
            (void)peer.readRequest();
            for (const char byte : QByteArray("HTTP/1.1 200 OK\r\n\r\n")) {
                peer.wait(60ms);
                lastByte = time.elapsed();
                peer.send(QByteArray(1, byte));
            }
            peer.waitForEnd();
        });
        EXPECT_EQ(wordsOf(post(urlOf(trickling), "text", 400ms)), timedOut(trickling.port(), 400ms));
        silence = time.elapsed() - lastByte;
        EXPECT_GE(lastByte, 19 * 60) << "it went on while bytes came";
        EXPECT_GE(silence, 395);
    }
    EXPECT_LE(silence, 450);

    RawServer slow([](Connection& peer) {
        peer.wait(600ms);
        (void)peer.readRequest();
        peer.wait(600ms);
        peer.send(reply("read it all"));
    });
    EXPECT_EQ(wordsOf(post(urlOf(slow), QByteArray(20'000'000, 'x'), 900ms)), u"200 read it all"_s);
}

}  // namespace
}  // namespace tralio
