/*
 * Checks what CSettingsContainer stores, which HRESULT each refusal gives, and how it announces
 * changes. SetUp gives every test a fresh container with long, double, bool and enumeration
 * properties. The callback tests register Recorder, which notes each change in m_calls and reads
 * the container back from inside the callback. The expected strings thus pin down both the order
 * of the calls and the value in force during each.
 */
#include "Settings/SettingsContainer.h"
#include "Support/Expect.h"
#include "Support/Wait.h"

#include <cmath>
#include <future>

using testing::ElementsAre;

namespace
{
class SettingsContainer : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_OK(m_container.AddProperty(L"level", 2L, 0L, 8L, 2L, L"steps"));
        // The range runs from 0 to -1, and the first test expects LONG_MIN to be stored here: a
        // maximum below the minimum means no limits.
        ASSERT_OK(m_container.AddProperty(L"unbounded", -1L, 0L, -1L, 0L, nullptr));
        ASSERT_OK(m_container.AddProperty(L"gain", 1.0, 0.0, 1.0, 0.1, L""));
        ASSERT_OK(m_container.AddProperty(L"flag", true));
        // No allowed value is ever added, so this property takes texts such as "z" that "mode"
        // would refuse.
        ASSERT_OK(m_container.AddEnumProperty(L"anything", L"a"));
        ASSERT_OK(m_container.AddEnumProperty(L"mode", L"a"));
        ASSERT_OK(m_container.AddAllowedValue(L"mode", L"b"));
        // The default does not enter the list by itself, so adding "a" succeeds here. The order
        // also matters: "b" was added first and gets index 0.
        ASSERT_OK(m_container.AddAllowedValue(L"mode", L"a"));
    }

    long Level()
    {
        long lValue = 0;
        EXPECT_OK(m_container.GetLongProperty(L"level", &lValue, SettingField::Current));
        return lValue;
    }

    // Notes each call as "name old>new (value in force)".
    SettingChangedCallback Recorder(std::string name, HRESULT hr = S_OK)
    {
        // The name and hr are copied, so the callback may outlive this call, but not the fixture.
        // std::get<long> limits it to long properties. A change of "level" from 2 to 4 gives "own
        // 2>4 (4)".
        return [=, this](const std::wstring&, const SettingValue& oldValue, const SettingValue& newValue) {
            m_calls.push_back(name + " " + std::to_string(std::get<long>(oldValue)) + ">" +
                              std::to_string(std::get<long>(newValue)) + " (" + std::to_string(Level()) + ")");
            return hr;
        };
    }

    CSettingsContainer m_container;
    std::vector<std::string> m_calls;
};

TEST_F(SettingsContainer, StoresOnlyValuesOfTheRightTypeAndRange)
{
    // The cases share one container and build on each other. A refused value must differ from the
    // one stored at that point, or the read-back below would find it and fail the case.
    const struct
    {
        const wchar_t* id;
        SettingValue value;
        HRESULT expected;
    } cases[] = {
        {L"level", 0L, S_OK},
        {L"level", 8L, S_OK},
        {L"level", 3L, S_OK}, // The step is not enforced.
        {L"level", 9L, E_INVALIDARG},
        {L"level", -1L, E_INVALIDARG},
        {L"level", 1.0, E_UNEXPECTED},
        {L"level", 1LL, E_UNEXPECTED},
        {L"unbounded", LONG_MIN, S_OK},
        {L"gain", 0.0, S_OK},
        {L"gain", 1.0001, E_INVALIDARG},
        {L"gain", std::nan(""), E_INVALIDARG},
        {L"flag", false, S_OK},
        {L"anything", std::wstring(L"z"), S_OK},
        {L"mode", std::wstring(L"b"), S_OK},
        {L"mode", std::wstring(L"B"), E_INVALIDARG},
        {L"unknown", 1L, E_INVALIDARG},
        {nullptr, 1L, E_INVALIDARG},
    };
    for (const auto& [id, value, expected] : cases)
    {
        SCOPED_TRACE(testing::Message() << id << " = " << CSettingsContainer::ValueToString(value));
        EXPECT_HR(expected, m_container.SetProperty(id, value));

        // Since stored starts out equal to value, the comparison alone would pass if a failed read
        // left it untouched; hence the check of hr.
        SettingValue stored = value;
        const HRESULT hr = m_container.GetProperty(id, stored, SettingField::Current);
        EXPECT_EQ(SUCCEEDED(hr) && stored == value, expected == S_OK);
    }
    // 3 was the last level accepted; 9, -1 and the two values of other types left it alone.
    EXPECT_EQ(Level(), 3);
    EXPECT_HR(E_INVALIDARG, m_container.SetEnumProperty(L"anything", L""));
}

TEST_F(SettingsContainer, RefusesBadRegistrationsAndKeepsTheFirst)
{
    EXPECT_HR(E_INVALIDARG, m_container.AddProperty(L"level", 5L, 0L, 9L, 1L, L""));
    EXPECT_EQ(Level(), 2);
    EXPECT_HR(E_INVALIDARG, m_container.AddProperty(L"", true));
    EXPECT_HR(E_INVALIDARG, m_container.AddEnumProperty(L"new", nullptr));
    EXPECT_HR(E_INVALIDARG, m_container.AddAllowedValue(L"mode", L"a"));
    EXPECT_HR(E_INVALIDARG, m_container.AddAllowedValue(L"unknown", L"a"));
    // An unknown id gives E_INVALIDARG, a known one of the wrong type E_UNEXPECTED.
    EXPECT_HR(E_UNEXPECTED, m_container.AddAllowedValue(L"level", L"a"));
}

TEST_F(SettingsContainer, GettersCheckTypeIndexAndPointer)
{
    CComBSTR text;
    EXPECT_OK(m_container.GetPropertyText(L"level", &text));
    EXPECT_EQ(text.View(), L"steps");
    EXPECT_HR(E_UNEXPECTED, m_container.GetPropertyText(L"flag", &text));

    EXPECT_OK(m_container.GetEnumItem(L"mode", 0, &text));
    EXPECT_EQ(text.View(), L"b");
    // "mode" has two allowed values, so 0 and 1 are the valid indexes and 2 is the first beyond
    // them.
    EXPECT_HR(E_INVALIDARG, m_container.GetEnumItem(L"mode", 2, &text));
    EXPECT_HR(E_INVALIDARG, m_container.GetEnumItem(L"mode", -1, &text));
    EXPECT_HR(E_UNEXPECTED, m_container.GetEnumDefault(L"level", &text));

    // Starts at 7 to show that the failing getter clears its output.
    long lValue = 7;
    EXPECT_HR(E_UNEXPECTED, m_container.GetLongProperty(L"gain", &lValue, SettingField::Current));
    EXPECT_EQ(lValue, 0);
    EXPECT_HR(E_UNEXPECTED, m_container.GetEnumCount(L"level", &lValue));
    EXPECT_HR(E_INVALIDARG, m_container.GetLongProperty(L"level", nullptr, SettingField::Current));
    EXPECT_HR(E_POINTER, m_container.GetBoolDefault(L"flag", nullptr));
}

TEST_F(SettingsContainer, AnnouncesToTheCallbacksForAllSettingsFirst)
{
    const auto own = m_container.RegisterCallback(L"level", Recorder("own"));
    const auto other = m_container.RegisterCallback(L"unbounded", Recorder("other"));
    // Registered last, yet heard first. It is not const, because it is reset halfway.
    auto all = m_container.RegisterCallback(nullptr, Recorder("all"));

    EXPECT_HR(S_OK, m_container.SetLongProperty(L"level", 4));
    all.reset();
    // Setting the value already in force is still announced, as "own 4>4 (4)".
    EXPECT_HR(S_OK, m_container.SetLongProperty(L"level", 4));
    EXPECT_THAT(m_calls, ElementsAre("all 2>4 (4)", "own 2>4 (4)", "own 4>4 (4)"));
}

TEST_F(SettingsContainer, RefusedChangeIsRestoredBeforeEveryCallbackHearsOfIt)
{
    const auto all = m_container.RegisterCallback(L"", Recorder("all", E_FAIL));
    const auto own = m_container.RegisterCallback(L"level", Recorder("own"));

    // The refusal does not cut the first round short: "own" still hears 2>4. Then 2 is put back,
    // and the second round reports 4>2 with 2 already in force. The E_FAIL of that round starts no
    // third one.
    EXPECT_HR(S_FALSE, m_container.SetLongProperty(L"level", 4));
    EXPECT_THAT(m_calls, ElementsAre("all 2>4 (4)", "own 2>4 (4)", "all 4>2 (2)", "own 4>2 (2)"));
}

TEST_F(SettingsContainer, RegistrationsMayGoDuringAChangeOrAfterTheContainer)
{
    // Declared ahead of the assignment, because the callback captures both by reference and drops
    // its own registration while it runs. The second one goes before its turn, so it must not be
    // called.
    std::shared_ptr<CSettingsCallbackRegistration> first, second;
    first = m_container.RegisterCallback(L"", [&](auto&&...) {
        first.reset();
        second.reset();
        return S_OK;
    });
    second = m_container.RegisterCallback(L"", Recorder("second"));
    EXPECT_HR(S_OK, m_container.SetLongProperty(L"level", 4));
    EXPECT_TRUE(m_calls.empty());

    // The temporary container is destroyed at the end of this statement, so the reset below works
    // on a registration without a container.
    first = std::make_unique<CSettingsContainer>()->RegisterCallback(L"", Recorder("orphan"));
    first.reset();
}

// A content handler reads every container while the callback of another one waits for the handler's lock.
TEST_F(SettingsContainer, ReadersDoNotWaitForACallback)
{
    // Lives outside the callback because the destructor of a future from std::async waits for its
    // thread. If Level() were blocked until the callback returned, the wait would time out and
    // fail the test instead of hanging it.
    std::future<long> reader;
    const auto registration = m_container.RegisterCallback(L"", [&](auto&&...) {
        reader = std::async(std::launch::async, [this] { return Level(); });
        EXPECT_EQ(reader.wait_for(Support::kTimeout), std::future_status::ready);
        return S_OK;
    });
    EXPECT_HR(S_OK, m_container.SetLongProperty(L"level", 4));
    EXPECT_EQ(reader.get(), 4);
}
} // namespace
