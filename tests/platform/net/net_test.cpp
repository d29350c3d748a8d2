#include "platform/net/browser.h"
#include "platform/net/http_get.h"
#include "platform/net/name_lookup.h"
#include "platform/net/fake_http_server.h"
#include "platform/net/url_catcher.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using vz::test::FakeHttpServer;

TEST(NameLookup, LocalhostHasAnAddress)
{
    const QList<QHostAddress> addresses = vz::net::lookupHost("localhost", 5s);
    ASSERT_FALSE(addresses.isEmpty());
    for (const QHostAddress& address : addresses)
        EXPECT_TRUE(address.isLoopback()) << address.toString().toStdString();
    EXPECT_TRUE(vz::net::hostResolves("localhost", 5s));
}

TEST(NameLookup, ReservedInvalidNameHasNone)
{
    EXPECT_TRUE(vz::net::lookupHost("nothing-here.invalid", 5s).isEmpty());
    EXPECT_FALSE(vz::net::hostResolves("nothing-here.invalid", 5s));
}

TEST(NameLookup, EmptyAndUnspecifiedAddressesCountAsNone)
{
    EXPECT_FALSE(vz::net::hostResolves("", 5s));
    EXPECT_FALSE(vz::net::hostResolves("0.0.0.0", 5s));
    EXPECT_TRUE(vz::net::hostResolves("127.0.0.1", 5s));
}

TEST(HttpGet, ReturnsTheBodyAsText)
{
    FakeHttpServer server;
    server.answer(200, "<versao liv=\"02.2016.02\" reg=\"x\"/>");
    const vz::net::HttpResult result = vz::net::httpGet(server.url("/atualiza.xml"), 5s);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.text, "<versao liv=\"02.2016.02\" reg=\"x\"/>");
    EXPECT_EQ(server.paths(), QStringList{"/atualiza.xml"});
}

TEST(HttpGet, ErrorStatusIsAFailure)
{
    FakeHttpServer server;
    server.answer(404, "not here");
    const vz::net::HttpResult result = vz::net::httpGet(server.url("/atualiza.xml"), 5s);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(HttpGet, RefusedConnectionIsAFailure)
{
    const QUrl closed("http://" + FakeHttpServer::closedHostAndPort() + "/atualiza.xml");
    const vz::net::HttpResult result = vz::net::httpGet(closed, 5s);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
}

TEST(HttpGet, SilentServerTimesOut)
{
    FakeHttpServer server;
    server.staySilent();
    QElapsedTimer clock;
    clock.start();
    const vz::net::HttpResult result = vz::net::httpGet(server.url("/atualiza.xml"), 300ms);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(server.requestCount(), 1);
    // The wait ends near the time-out rather than hanging on the open socket.
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(HttpGet, AddressWithoutHostIsRefusedWithoutARequest)
{
    EXPECT_FALSE(vz::net::httpGet(QUrl("atualiza.xml"), 1s).ok);
}

TEST(Browser, HandsTheAddressToTheDesktop)
{
    vz::test::UrlCatcher catcher;
    const QUrl url("http://example.invalid/sistemas/vorb/Vorb_Atualiza.exe");
    EXPECT_TRUE(vz::net::openInBrowser(url));
    EXPECT_EQ(catcher.opened, QList<QUrl>{url});
}

#include "platform/net/moc_url_catcher.cpp"
