#include <QTimer>

#include "engine/engine_test_support.h"
#include "engine/network_error.h"

namespace tralio {
namespace {

using namespace Qt::StringLiterals;
using Delivery = StandInReply::Delivery;

class MisbehavingServerTest : public EngineTest {
protected:
    QUrl endpoint() const { return QUrl(settings.baseURL + u"/chat/completions"_s); }

    /// Expects both operations to fail with this transport error: one wrapped, the other as it is.
    void expectTransportError(const TransportError& expected) {
        EXPECT_EQ(outcomeOf(translate()).aiError, AIError::networkError(expected.errorDescription()));
        const Outcome test = outcomeOf(testConnection());
        EXPECT_EQ(test.aiError, std::nullopt);
        EXPECT_EQ(test.text, expected.errorDescription());
    }
};

TEST_F(MisbehavingServerTest, a_server_that_cannot_be_reached_is_named) {
    standIn.refuseConnections();
    expectTransportError(networkError(QNetworkReply::ConnectionRefusedError, endpoint()));
    EXPECT_TRUE(outcomeOf(translate()).text.contains(u"127.0.0.1:%1"_s.arg(standIn.port())));
}

TEST_F(MisbehavingServerTest, an_address_that_is_no_web_address_fails_on_the_way) {
    for (const QString& base : {u"127.0.0.1/v1"_s, u"gopher://127.0.0.1/v1"_s}) {
        settings.baseURL = base;
        expectTransportError(networkError(QNetworkReply::ProtocolUnknownError, endpoint()));
    }
}

TEST_F(MisbehavingServerTest, a_reset_in_the_middle_of_the_body_is_told_whatever_the_status) {
    for (const int status : {200, 403, 500}) {
        standIn.replies(StandInReply::error(status, u"m"_s).delivered(Delivery::resetInBody));
        expectTransportError(networkError(QNetworkReply::RemoteHostClosedError, endpoint()));
    }
}

TEST_F(MisbehavingServerTest, a_body_without_end_is_cut_off) {
    for (const int status : {200, 500}) {
        standIn.replies(StandInReply::error(status, u"m"_s).delivered(Delivery::endless));
        expectTransportError(TransportError::replyTooLarge(endpoint(), HttpClient::maximumBodySize));
        EXPECT_TRUE(eventually([this] { return standIn.openConnections() == 0; }));
    }
}

TEST_F(MisbehavingServerTest, a_first_line_that_is_not_http_is_no_valid_reply) {
    for (const char* line : {"hello\n", "HTTP/1.1\r\n\r\n", "HTTP/1.1 OK\r\n\r\n", "\x15\x03\x01", ""}) {
        standIn.replies(StandInReply::withBody(0, line).delivered(Delivery::withoutStatus));
        EXPECT_EQ(outcomeOf(translate()).aiError,
                  AIError::networkError(u"Không nhận được phản hồi HTTP hợp lệ."_s))
            << line;
        EXPECT_EQ(outcomeOf(testConnection()).aiError,
                  AIError::networkError(u"Không nhận được phản hồi HTTP."_s));
    }
}

TEST_F(MisbehavingServerTest, a_good_status_with_an_unreadable_body_is_an_empty_answer) {
    const StandInReply replies[] = {
        StandInReply::invalidUtf8(200),
        StandInReply::deeplyNested(200, 100'000),
        StandInReply::withBody(200, R"({"choices":"none"})"),
        StandInReply::errorPage(200, 300 * 1024),
        StandInReply::withBody(200, {}),
    };
    for (const StandInReply& reply : replies) {
        standIn.replies(reply);
        EXPECT_EQ(outcomeOf(translate()).aiError, AIError::emptyResponse());
        EXPECT_FALSE(outcomeOf(testConnection()).failed);
    }
}

TEST_F(MisbehavingServerTest, a_long_error_page_and_a_deeply_nested_error_are_shown_as_they_are) {
    for (const StandInReply& reply :
         {StandInReply::errorPage(502, 300 * 1024), StandInReply::deeplyNested(500, 100'000)}) {
        standIn.replies(reply);
        EXPECT_EQ(outcomeOf(translate()).aiError,
                  AIError::httpError(reply.status, QString::fromUtf8(reply.body)));
    }
}

TEST_F(MisbehavingServerTest, a_body_that_does_not_unpack_is_told) {
    StandInReply reply = StandInReply::gzipped(u"Xin chào"_s);
    reply.body = "not gzip at all";
    standIn.replies(reply);
    expectTransportError(networkError(QNetworkReply::UnknownContentError, endpoint()));
}

TEST_F(MisbehavingServerTest, a_server_that_nobody_vouches_for_gets_neither_text_nor_key) {
    StandInModel impostor(StandInModel::Encryption::selfSigned);
    settings.baseURL = impostor.baseURL();
    expectTransportError(networkError(QNetworkReply::SslHandshakeFailedError, endpoint(),
                                      {QSslError(QSslError::SelfSignedCertificate)}));
    EXPECT_TRUE(impostor.requests().isEmpty());
}

TEST_F(MisbehavingServerTest, a_server_that_redirects_in_a_circle_is_left) {
    // Not 307: Qt 6.4 now and then loses count of a body that it sends again and again, and fails of that.
    standIn.replies(StandInReply::redirect(303, "/v1/chat/completions"));
    expectTransportError(networkError(QNetworkReply::TooManyRedirectsError, endpoint()));
}

TEST_F(MisbehavingServerTest, the_event_loop_stays_alive_while_a_server_stalls) {
    standIn.replies(StandInReply::translation(u"muộn"_s).delivered(Delivery::held));
    QCoro::Task<QString> task = translate();
    int turns = 0;
    QTimer everyTurn;
    QObject::connect(&everyTurn, &QTimer::timeout, [&turns] { ++turns; });
    everyTurn.start(0);
    ASSERT_TRUE(eventually([&] { return !standIn.requests().isEmpty() && turns > 100; }));
    EXPECT_FALSE(task.isReady());

    standIn.sendTheRest();
    EXPECT_EQ(outcomeOf(std::move(task)).text, u"muộn"_s);
}

TEST(TransportErrorTest, every_failure_is_described_and_names_the_server_but_never_a_password) {
    const QUrl url(u"https://user:secret@model.test:8443/v1?key=secret"_s);
    const QNetworkReply::NetworkError aboutTheServer[] = {
        QNetworkReply::ConnectionRefusedError,  QNetworkReply::RemoteHostClosedError,
        QNetworkReply::HostNotFoundError,       QNetworkReply::TimeoutError,
        QNetworkReply::SslHandshakeFailedError, QNetworkReply::TooManyRedirectsError,
        QNetworkReply::InsecureRedirectError,   QNetworkReply::ProtocolFailure,
        QNetworkReply::UnknownContentError,     QNetworkReply::UnknownNetworkError,
        QNetworkReply::UnknownServerError,
    };
    QSet<QString> descriptions;
    const auto add = [&descriptions](const TransportError& error) {
        EXPECT_FALSE(error.errorDescription().contains(u"secret"));
        EXPECT_FALSE(error.errorDescription().contains(u'%')) << error.what();
        EXPECT_FALSE(descriptions.contains(error.errorDescription())) << error.what();
        descriptions.insert(error.errorDescription());
        return error.errorDescription();
    };
    for (const auto code : aboutTheServer)
        EXPECT_TRUE(add(networkError(code, url)).contains(u"model.test:8443")) << code;
    for (const auto problem :
         {QSslError::SelfSignedCertificate, QSslError::CertificateExpired, QSslError::HostNameMismatch})
        EXPECT_TRUE(add(networkError(QNetworkReply::SslHandshakeFailedError, url, {QSslError(problem)}))
                        .contains(u"model.test:8443"));
    for (const auto code :
         {QNetworkReply::ProxyConnectionRefusedError, QNetworkReply::ProxyConnectionClosedError,
          QNetworkReply::ProxyNotFoundError, QNetworkReply::ProxyTimeoutError,
          QNetworkReply::ProxyAuthenticationRequiredError, QNetworkReply::UnknownProxyError})
        EXPECT_TRUE(add(networkError(code, url)).contains(u"proxy")) << code;
    add(networkError(QNetworkReply::TemporaryNetworkFailureError, url));
    add(networkError(QNetworkReply::ProtocolUnknownError, url));
    add(TransportError::cancelled());
    EXPECT_TRUE(add(TransportError::timedOut(url, std::chrono::seconds(45))).contains(u"45"));
    EXPECT_TRUE(add(TransportError::replyTooLarge(url, 8 * 1024 * 1024)).contains(u"8 MB"));
}

TEST_F(MisbehavingServerTest, a_server_that_points_to_another_host_gets_neither_key_nor_text_sent_there) {
    StandInModel other;
    const QUrl target(u"http://localhost:%1/v1/chat/completions"_s.arg(other.port()));
    standIn.replies(StandInReply::redirect(307, target.toEncoded()));
    expectTransportError(networkError(QNetworkReply::InsecureRedirectError, endpoint()));
    EXPECT_TRUE(other.requests().isEmpty());
}

}  // namespace
}  // namespace tralio
