#include "Foundation/Uri/QVFUri.h"
#include "Foundation/Uri/UriText.h"

#include <gmock/gmock.h>

#include <random>

using namespace testing;

TEST(Uri, IsTakenApart)
{
    const auto pUri = CreateUri(L"ftp://me:secret@server:2121/a/b?x=1#top");
    ASSERT_TRUE(pUri);
    EXPECT_EQ(pUri->m_strScheme, L"ftp");
    EXPECT_EQ(pUri->m_strUserInfo, L"me:secret");
    EXPECT_EQ(pUri->m_strAbsolutePath, L"/a/b");
    EXPECT_EQ(pUri->m_strLocalPath, L"/a/b");
    EXPECT_EQ(pUri->m_strPathAndQuery, L"/a/b?x=1");
    EXPECT_EQ(pUri->m_strQuery, L"?x=1");
    EXPECT_EQ(pUri->m_strFragment, L"#top");
    EXPECT_THAT(pUri->m_segments, ElementsAre(L"/", L"a/", L"b"));
    EXPECT_FALSE(pUri->m_bIsFile);
    EXPECT_EQ(CreateUri(L"ftp://server:2121/")->m_strUserInfo, L"");
}

TEST(Uri, HostsAndPorts)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* authority;
        QVFURI_HOSTNAME_TYPE kind;
        int port;
        bool loopback;
    } cases[] = {
        {L"ftp://server:2121/", L"server:2121", QVFURI_HOSTNAME_DNS, 2121, false},
        {L"ftp://a-b.example.org/", L"a-b.example.org", QVFURI_HOSTNAME_DNS, 21, false},
        {L"ftp://server:21/", L"server", QVFURI_HOSTNAME_DNS, 21, false},
        {L"ftp://server:4294967295/", L"server", QVFURI_HOSTNAME_DNS, 21, false},
        {L"rtsp://LocalHost/x", L"LocalHost", QVFURI_HOSTNAME_DNS, -1, true},
        {L"http://127.0.0.1/", L"127.0.0.1", QVFURI_HOSTNAME_IPV4, 80, true},
        {L"http://127.0.0.2/", L"127.0.0.2", QVFURI_HOSTNAME_IPV4, 80, false},
        {L"rtsp://_x/", L"_x", QVFURI_HOSTNAME_BASIC, -1, false},
        {L"file://server/share/x", L"server", QVFURI_HOSTNAME_DNS, -1, false},
        {L"zip:[file:///C:/a b.zip]/dir/x", L"file:///C:/a b.zip", QVFURI_HOSTNAME_NESTED, -1, false},
        {L"zip:[tar:[file:///C:/a.tar]/b.zip]", L"tar:[file:///C:/a.tar]/b.zip", QVFURI_HOSTNAME_NESTED, -1, false},
    };
    for (const auto& [text, authority, kind, port, loopback] : cases)
    {
        SCOPED_TRACE(text);
        const auto pUri = CreateUri(text);
        ASSERT_TRUE(pUri);
        EXPECT_EQ(pUri->m_strAuthority, authority);
        EXPECT_EQ(pUri->m_HostNameType, kind);
        EXPECT_EQ(pUri->m_nPort, port);
        EXPECT_EQ(pUri->m_bIsLoopback, loopback);
    }
    EXPECT_EQ(CreateUri(L"http://[::1]:81/", true)->m_HostNameType, QVFURI_HOSTNAME_IPV6);
    EXPECT_THAT(ParseUri(L"zip:[file:///C:/a.zip]")->segments, ElementsAre(L"/"));
}

TEST(Uri, PlainPathBecomesAFileUrl)
{
    const auto pUri = CreateUri(L"C:\\Media\\clip.avi");
    ASSERT_TRUE(pUri);
    EXPECT_EQ(pUri->m_strAbsoluteUri, L"file:///C:/Media/clip.avi");
    EXPECT_EQ(pUri->m_strAbsolutePath, L"C:/Media/clip.avi");
    EXPECT_THAT(pUri->m_segments, ElementsAre(L"C:", L"/", L"Media/", L"clip.avi"));
    EXPECT_TRUE(pUri->m_bIsFile && pUri->m_bIsLoopback && !pUri->m_bIsUnc);
    EXPECT_TRUE(CreateUri(L"file://server/share/x")->m_bIsUnc);
}

TEST(Uri, PathsSurviveTheWayThroughTheirUrl)
{
    for (const wchar_t* path :
         {L"C:\\a b\\c#1 [x] {y} ~^`.wav", L"C:\\100%\\%41%20.wav", L"C:\\a&b=c;d+e@f,'!(g).wav",
          L"C:\\\u00E4\u20AC\U0001F3B5.wav", L"\\\\server\\share\\x.wav", L"C:\\folder\\", L"C:\\"})
    {
        EXPECT_EQ(LocalPathOfUri(path), path);
        if (const auto pUri = CreateUri(path))
        {
            EXPECT_EQ(LocalPathOfUri(pUri->m_strAbsoluteUri.c_str()), path);
        }
    }
    EXPECT_EQ(LocalPathOfUri(L"file:///C|/a//b/../\u00E4 %C3%A4"), L"C:\\a\\\u00E4 \u00E4");
    EXPECT_EQ(LocalPathOfUri(L"http://host/x"), L"");
}

TEST(Uri, TextIsTidiedAndEscaped)
{
    EXPECT_EQ(TidyFileUrl(L"FILE:////server//share///x"), L"FILE:////server/share/x");
    EXPECT_EQ(EscapeUrl(L"%41%G1 \u00E4[%4", true), L"%41%25G1%20%C3%A4%5B%254");
    EXPECT_EQ(EscapeUrl(L"%41", false), L"%2541");
}

TEST(Uri, WhatTheGrammarDoesNotAcceptWholeIsRefused)
{
    for (const wchar_t* text : {L"", L"file:///C:/x#y", L"ftp://my_host/x", L"ftp://server:4294967296/"})
        EXPECT_FALSE(CreateUri(text)) << text;
    EXPECT_FALSE(CreateUri(nullptr));
}

TEST(Uri, DeepNestingDoesNotExhaustTheStack)
{
    constexpr size_t kDepth = 200000;
    std::wstring text;
    for (size_t level = 0; level < kDepth; ++level)
        text += L"zip:[";
    text += L'x' + std::wstring(kDepth, L']');

    const auto pUri = CreateUri(text.c_str());
    ASSERT_TRUE(pUri);
    EXPECT_EQ(pUri->m_strHost.size(), text.size() - 6);
}

TEST(Uri, AnyTextEndsInAResultOrARefusal)
{
    const wchar_t* pieces[] = {L"file:", L"zip:[", L"http:",  L"//",     L"/",   L"\\", L"]", L"[",
                               L"C:",    L"|",     L"..",     L"%",      L"%00", L"@",  L":", L"?",
                               L"#",     L"a",     L"\xD800", L"\u00E4", L" ",   L"1"};
    std::mt19937 random(1);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round)
    {
        std::wstring text;
        for (size_t count = random() % (round % 500 ? 10 : 3000); count > 0; --count)
            text += pieces[random() % std::size(pieces)];
        accepted += CreateUri(text.c_str(), round % 2) != nullptr;
    }
    EXPECT_THAT(accepted, AllOf(Gt(100), Lt(19900)));
}
