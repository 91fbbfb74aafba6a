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
            EXPECT_EQ(outcomeOf(post(urlOf(server), text)).text, u"200 of "_s + QString::fromUtf8(text))
                << given.what;
        EXPECT_EQ(server.posts(), 3) << given.what;
    }
}

TEST_F(HttpTest, what_goes_wrong_is_told_as_what_it_is) {
    struct Case {
        const char* what;
        Script script;
        QString told;
        int posts = 1;
    };
    const QUrl peer(u"http://peer/"_s);
    constexpr auto entered = AddressOrigin::enteredByUser;
    const auto words = [&](CURLcode code) { return failureWords({.code = code}, peer, entered); };
    const auto redirecting = [](const QByteArray& status, const QByteArray& location) {
        return answering(reply({}, "HTTP/1.1 " + status + " Go\r\nLocation: " + location + "\r\n"));
    };
    const QString broken = words(CURLE_RECV_ERROR);
    const QString silent = words(CURLE_GOT_NOTHING);
    const QString headers = tooLargeHeadersWords(peer);
    const auto status = [](const QByteArray& line) { return "HTTP/1.1 " + line + "\r\n"; };
    const QByteArray end = "\r\n\r\n";
    const QByteArray ok = status("200 OK");
    const QByteArray gzip = "Content-Encoding: gzip\r\n";
    const QByteArray chunks = ok + "Transfer-Encoding: chunked" + end + "5\r\nhello\r\n";
    const StandInReply compressed = StandInReply::gzipped(u"nén"_s);
    const Case cases[] = {
        {"ends before reading", [](Connection&) {}, u"*"_s, 0},
        {"resets before reading", [](Connection& other) { other.reset(); }, u"*"_s, 0},
        {"ends after reading", answering({}), silent},
        {"resets after reading", answering({}, true), broken},
        {"no content, with a length", answering(status("204 No Content") + "Content-Length: 5" + end),
            u"204"_s},
        {"chunks", answering(chunks + "0" + end), u"200 hello"_s},
        {"cut between chunks", answering(chunks), broken},
        {"cut within a chunk", answering(chunks + "9\r\nwo"), broken},
        {"cut short of its length", answering(ok + "Content-Length: 9" + end + "hello"), broken},
        {"reset within its length", answering(ok + "Content-Length: 9" + end + "hello", true), broken},
        {"cut in the head", answering(ok + "Content-"), u"*"_s},
        {"to the end of the connection", answering(ok + "\r\nhello"), u"200 hello"_s},
        {"one header of 300 KB", answering(ok + "A: " + QByteArray(300'000, 'a') + end), headers},
        {"20,000 headers", answering(ok + QByteArray("A: 12345678\r\n").repeated(20'000) + "\r\n"), headers},
        {"garbled compression", answering(reply("not gzip", ok + gzip)), words(CURLE_BAD_CONTENT_ENCODING)},
        {"compression", answering(reply(compressed.body, ok + gzip)),
            u"200 "_s + QString::fromUtf8(StandInReply::translation(u"nén"_s).body)},
        {"no HTTP", answering("hello\n"), u"no HTTP"_s},
        {"a status without a number", answering("HTTP/1.1 OK" + end), u"no HTTP"_s},
        {"an alert of TLS", answering("\x15\x03\x01"), u"no HTTP"_s},
        {"another protocol", answering(status("101 Switching Protocols") + "Upgrade: x" + end + "\x01\x02"),
            u"101"_s},
        {"a hint and nothing more", answering(status("103 Early Hints") + "\r\n"), broken},
        {"a length that is no number", answering(ok + "Content-Length: x" + end + "x"),
            words(CURLE_WEIRD_SERVER_REPLY)},
        {"to be fetched elsewhere",
            [](Connection& other) {
                for (QByteArray request; !(request = other.readRequest()).isEmpty();)
                    other.send(request.startsWith("GET /seen ")
                            ? reply("fetched")
                            : reply({}, "HTTP/1.1 303 See Other\r\nLocation: ../seen\r\n"));
            },
            u"200 fetched"_s},
        {"round in circles", redirecting("303", "/v1"), tooManyRedirectionsWords(peer, entered)},
        {"round in circles with the text", redirecting("307", "/v1"),
            tooManyRedirectionsWords(peer, entered)},
        {"to a part of the same page", redirecting("307", "#part"), tooManyRedirectionsWords(peer, entered)},
        {"elsewhere", redirecting("307", "http://127.0.0.1:1/v1"), refusedRedirectionWords(peer, entered)},
        {"by another scheme", redirecting("307", "file:///etc/passwd"),
            refusedRedirectionWords(peer, entered)},
    };
    for (const Case& given : cases) {
        RawServer server(given.script);
        QElapsedTimer time;
        time.start();
        QString told = outcomeOf(post(urlOf(server))).text;
        EXPECT_LT(time.elapsed(), 5'000) << given.what;
        EXPECT_EQ(server.posts(), given.posts) << given.what;
        told.replace(u"127.0.0.1:%1"_s.arg(server.port()), u"peer"_s);
        if (given.told == u"*"_s)  // the system decides which of the two it sees
            EXPECT_TRUE(told == broken || told == silent) << given.what << ": " << told.toStdString();
        else
            EXPECT_EQ(told, given.told) << given.what;
    }
    int port = 0;
    {
        port = RawServer([](Connection&) {}).port();
    }
    EXPECT_EQ(outcomeOf(post(u"http://127.0.0.1:%1/"_s.arg(port))).text,
        u"Không thể kết nối tới 127.0.0.1:%1: kết nối bị từ chối. Vui lòng kiểm tra lại Base URL và máy chủ có đang chạy không."_s
            .arg(port));
}

TEST_F(HttpTest, a_text_goes_to_one_address_once_in_whatever_form_that_is_written) {
    const QUrl plain(u"https://peer/v1"_s);
    for (const QString& form : {u"https://peer/v1"_s, u"https://peer:443/v1"_s}) {
        RedirectionTrail trail;
        EXPECT_FALSE(trail.whyNotToFollow(QUrl(form), plain, true, AddressOrigin::enteredByUser).isEmpty());
        EXPECT_TRUE(trail.whyNotToFollow(QUrl(form), plain, false, AddressOrigin::enteredByUser).isEmpty());
    }
    RawServer server([](Connection& other) {
        other.readRequest();
        other.send(reply({}, "HTTP/1.1 307 See\r\nLocation: /v1\r\n"));
    });
    QString withUser = urlOf(server);
    (void)outcomeOf(post(withUser.replace(u"//"_s, u"//me:secret@"_s)));
    EXPECT_EQ(server.posts(), 1);
}

TEST_F(HttpTest, only_http_and_https_are_followed_and_what_has_no_host_says_so) {
    const QString foreign = unsupportedSchemeWords(AddressOrigin::enteredByUser);
    for (const QString& url :
        {u"gopher://127.0.0.1/v1"_s, u"127.0.0.1/v1"_s, u"file:///etc/passwd"_s, u"ftp://127.0.0.1/"_s})
        EXPECT_EQ(outcomeOf(post(url)).text, foreign) << url.toStdString();
    EXPECT_EQ(outcomeOf(post(u"http:///v1"_s)).text, u"Base URL không có tên máy chủ."_s);
    EXPECT_EQ(outcomeOf(download(u"file:///etc/passwd"_s)).text,
        u"Địa chỉ tải về không bắt đầu bằng http:// hoặc https://."_s);
}

TEST_F(HttpTest, a_text_stays_with_its_origin_and_a_download_never_leaves_https) {
    struct Case {
        QString from;
        QString to;
        bool text;
        bool download;
    };
    const Case cases[] = {
        {u"https://a.test/v1"_s, u"https://a.test:443/v2"_s, true, true},
        {u"http://a.test/v1"_s, u"http://A.TEST:80/v2"_s, true, true},
        {u"http://a.test:8080/"_s, u"http://a.test:8081/"_s, false, true},
        {u"http://a.test/"_s, u"http://b.test/"_s, false, true},
        {u"http://a.test/"_s, u"https://a.test/"_s, false, true},
        {u"https://a.test/"_s, u"http://a.test/"_s, false, false},
        {u"http://a.test/"_s, u"ftp://a.test/"_s, false, false},
    };
    for (const Case& given : cases) {
        const auto isFollowed = [&](AddressOrigin origin) {
            return whyNotToFollow(QUrl(given.from), QUrl(given.to), origin).isEmpty();
        };
        EXPECT_EQ(isFollowed(AddressOrigin::enteredByUser), given.text) << given.to.toStdString();
        EXPECT_EQ(isFollowed(AddressOrigin::programsOwn), given.download) << given.to.toStdString();
    }
    RawServer server([](Connection& peer) {
        const QByteArray request = peer.readRequest();
        if (request.contains("/v1"))
            peer.send(reply(
                "on the way", "HTTP/1.1 307 Temporary Redirect\r\nLocation: /v2\r\nSet-Cookie: a=b\r\n"));
        else
            peer.send(reply(request.contains("Cookie")         ? "cookie"
                    : request.contains("Authorization: Basic") ? "login"
                                                               : request.last(4)));
    });
    EXPECT_EQ(outcomeOf(post(urlOf(server))).text, u"200 text"_s) << "the text goes along, and no cookie";
    EXPECT_EQ(server.posts(), 2);
    const QString named = u"http://user:password@127.0.0.1:%1/v1"_s.arg(server.port());
    EXPECT_EQ(outcomeOf(download(named)).text, u"200"_s) << "nor a login that stands in the address";
}

TEST_F(HttpTest, a_download_is_decoded_also_when_it_is_compressed_in_spite_of_what_was_asked) {
    const QByteArray compressed = StandInReply::gzipped(u"Xin chào"_s).body;
    RawServer server([&compressed](Connection& peer) {
        EXPECT_TRUE(peer.readRequest().contains("Accept-Encoding: identity\r\n"));
        peer.send(reply(compressed, "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"));
    });
    const QString told = outcomeOf(download(urlOf(server))).text;
    EXPECT_TRUE(told.contains(u"Xin chào"_s)) << told.toStdString();
}

TEST_F(HttpTest, silence_is_ended_to_the_moment_and_movement_either_way_is_none) {
    // In real time, for the process has a clock of its own.
    QElapsedTimer time;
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
    time.start();
    const QUrl url(urlOf(trickling));
    EXPECT_EQ(outcomeOf(post(urlOf(trickling), "text", 400ms)).text,
        TransportError::timedOut(url, 400ms).errorDescription());
    const qint64 silence = time.elapsed() - lastByte;
    EXPECT_GE(lastByte, 19 * 60) << "it went on while bytes came";
    EXPECT_GE(silence, 395);
    EXPECT_LE(silence, 400 + 350) << "most of it is a busy machine's";

    RawServer slow([](Connection& peer) {
        peer.wait(600ms);
        (void)peer.readRequest();
        peer.wait(600ms);
        peer.send(reply("read it all"));
    });
    EXPECT_EQ(outcomeOf(post(urlOf(slow), QByteArray(20'000'000, 'x'), 900ms)).text, u"200 read it all"_s);
}

}  // namespace
}  // namespace tralio
