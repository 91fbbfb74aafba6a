#include <QTimer>

#include "engine/engine_test_support.h"
#include "programs/http/network_error.h"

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

TEST_F(MisbehavingServerTest, a_server_that_cannot_be_reached_is_named_and_an_address_that_is_none_is_told) {
    standIn.refuseConnections();
    expectTransportError(networkError(QNetworkReply::ConnectionRefusedError, endpoint()));
    EXPECT_TRUE(outcomeOf(translate()).text.contains(u"127.0.0.1:%1"_s.arg(standIn.port())));
    for (const QString& base : {u"127.0.0.1/v1"_s, u"gopher://127.0.0.1/v1"_s}) {
        settings.baseURL = base;
        expectTransportError(networkError(QNetworkReply::ProtocolUnknownError, endpoint()));
    }
}

TEST_F(MisbehavingServerTest, a_reply_that_goes_wrong_on_the_way_is_told) {
    StandInReply garbled = StandInReply::gzipped(u"Xin chào"_s);
    garbled.body = "not gzip at all";
    StandInModel other;
    const QByteArray elsewhere = "http://localhost:" + QByteArray::number(other.port()) + "/v1";
    const auto is = [this](QNetworkReply::NetworkError error) { return networkError(error, endpoint()); };
    const auto tooLarge = TransportError::replyTooLarge(endpoint(), HttpClient::maximumBodySize);
    const std::pair<StandInReply, TransportError> cases[] = {
        {StandInReply::error(200, u"m"_s).delivered(Delivery::resetInBody),
            is(QNetworkReply::RemoteHostClosedError)},
        {StandInReply::error(500, u"m"_s).delivered(Delivery::resetInBody),
            is(QNetworkReply::RemoteHostClosedError)},
        {StandInReply::error(200, u"m"_s).delivered(Delivery::endless), tooLarge},
        {StandInReply::error(500, u"m"_s).delivered(Delivery::endless), tooLarge},
        {garbled, is(QNetworkReply::UnknownContentError)},
        {StandInReply(garbled).delivered(Delivery::endless), is(QNetworkReply::UnknownContentError)},
        {StandInReply::redirect(307, "/v1/chat/completions"), is(QNetworkReply::TooManyRedirectsError)},
        {StandInReply::redirect(303, "/v1/chat/completions"), is(QNetworkReply::TooManyRedirectsError)},
        {StandInReply::redirect(307, elsewhere), is(QNetworkReply::InsecureRedirectError)},
    };
    for (const auto& [reply, error] : cases) {
        standIn.replies(reply);
        expectTransportError(error);
        if (reply.delivery == Delivery::endless)
            EXPECT_TRUE(eventually([this] { return standIn.openConnections() == 0; }));
    }
    EXPECT_TRUE(other.requests().isEmpty()) << "another host got the key and the text";
}

TEST_F(MisbehavingServerTest, a_first_line_that_is_not_http_is_no_valid_reply) {
    for (const char* line : {"hello\n", "HTTP/1.1 OK\r\n\r\n", "\x15\x03\x01", ""}) {
        standIn.replies(StandInReply::withBody(0, line).delivered(Delivery::withoutStatus));
        EXPECT_EQ(
            outcomeOf(translate()).aiError, AIError::networkError(u"Không nhận được phản hồi HTTP hợp lệ."_s))
            << line;
        EXPECT_EQ(
            outcomeOf(testConnection()).aiError, AIError::networkError(u"Không nhận được phản hồi HTTP."_s));
    }
}

TEST_F(MisbehavingServerTest, an_unreadable_body_is_an_empty_answer_or_an_error_that_is_shown_as_it_is) {
    const QByteArray errorPage = "<html>" + QByteArray(300 * 1024, 'x');
    const QByteArray nested = R"({"choices":)" + QByteArray(100'000, '[') + QByteArray(100'000, ']') + "}";
    for (const QByteArray& body : {errorPage, nested}) {
        standIn.replies(StandInReply::withBody(200, body));
        EXPECT_EQ(outcomeOf(translate()).aiError, AIError::emptyResponse());
        EXPECT_FALSE(outcomeOf(testConnection()).failed);
        standIn.replies(StandInReply::withBody(502, body));
        EXPECT_EQ(outcomeOf(translate()).aiError, AIError::httpError(502, QString::fromUtf8(body)));
    }
}

TEST_F(MisbehavingServerTest, a_server_that_nobody_vouches_for_gets_neither_text_nor_key) {
    StandInModel impostor(StandInModel::Encryption::selfSigned);
    settings.baseURL = impostor.baseURL();
    expectTransportError(networkError(
        QNetworkReply::SslHandshakeFailedError, endpoint(), {QSslError(QSslError::SelfSignedCertificate)}));
    EXPECT_TRUE(impostor.requests().isEmpty());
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

TEST(TransportErrorTest, every_failure_is_described_and_names_what_failed_but_never_a_password) {
    const QUrl url(u"https://user:secret@model.test:8443/v1?key=secret"_s);
    QSet<QString> descriptions;
    const auto expectDescription = [&descriptions](const TransportError& error, const QString& named) {
        const QString description = error.errorDescription();
        EXPECT_TRUE(description.contains(named)) << error.what();
        EXPECT_FALSE(description.contains(u"secret")) << error.what();
        EXPECT_FALSE(description.contains(u'%')) << error.what();
        EXPECT_FALSE(descriptions.contains(description)) << error.what();
        descriptions.insert(description);
    };
    const std::pair<QString, std::vector<QNetworkReply::NetworkError>> failures[] = {
        {u"model.test:8443"_s,
            {QNetworkReply::ConnectionRefusedError, QNetworkReply::RemoteHostClosedError,
                QNetworkReply::HostNotFoundError, QNetworkReply::TimeoutError,
                QNetworkReply::SslHandshakeFailedError, QNetworkReply::TooManyRedirectsError,
                QNetworkReply::InsecureRedirectError, QNetworkReply::ProtocolFailure,
                QNetworkReply::UnknownContentError, QNetworkReply::UnknownNetworkError,
                QNetworkReply::UnknownServerError}},
        {u"proxy"_s,
            {QNetworkReply::ProxyConnectionRefusedError, QNetworkReply::ProxyConnectionClosedError,
                QNetworkReply::ProxyNotFoundError, QNetworkReply::ProxyTimeoutError,
                QNetworkReply::ProxyAuthenticationRequiredError, QNetworkReply::UnknownProxyError}},
        {u"Internet"_s, {QNetworkReply::TemporaryNetworkFailureError}},
        {u"Base URL"_s, {QNetworkReply::ProtocolUnknownError}},
    };
    for (const auto& [named, codes] : failures)
        for (const auto code : codes)
            expectDescription(networkError(code, url), named);
    for (const auto problem :
        {QSslError::SelfSignedCertificate, QSslError::CertificateExpired, QSslError::HostNameMismatch})
        expectDescription(networkError(QNetworkReply::SslHandshakeFailedError, url, {QSslError(problem)}),
            u"model.test:8443"_s);
    expectDescription(TransportError::cancelled(), u"hủy"_s);
    expectDescription(TransportError::timedOut(url, std::chrono::seconds(45)), u"45"_s);
    expectDescription(TransportError::replyTooLarge(url, 8 * 1024 * 1024), u"8 MB"_s);
}

}  // namespace
}  // namespace tralio
