/*
 * Checks the shared building blocks through their COM interfaces: an event queue, a string list
 * and a string-to-variant dictionary. The queue tests run one scenario in two apartments: a second
 * thread pushes numbered events through the global interface table while the test's own thread
 * pops them and compares the numbers. A shared pointer held by the fixture and by each event then
 * shows whether the events were released. The list and the dictionary are filled through the
 * writable interface and read back through their const accessor.
 */
#include "Foundation/Collections/StringList.h"
#include "Outside/EventQueue.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/Wait.h"

#include <thread>

using namespace Support;
using namespace testing;

namespace
{

// Is not free-threaded, so another apartment has to reach it through a proxy.
class CNumberedEvent : public CComObjectRootEx<>, public IQVCFNamedEvent
{
public:
    BEGIN_COM_MAP(CNumberedEvent)
        COM_INTERFACE_ENTRY(IQVCFNamedEvent)
        COM_INTERFACE_ENTRY(IQVCFEvent)
    END_COM_MAP()

    CNumberedEvent(int number, std::shared_ptr<int> life) : m_number(number), m_life(std::move(life)) {}

    // Copying an empty pointer stores null and returns S_OK, so an event without a sender is not a
    // failure.
    STDMETHODIMP GetSender(IUnknown** ppSender) override { return CComPtr<IUnknown>().CopyTo(ppSender); }
    STDMETHODIMP GetName(BSTR* pbstrName) override { return CComBSTR(std::to_wstring(m_number)).CopyTo(pbstrName); }

private:
    const int m_number;
    // Raises the fixture's use count for as long as this event exists, which lets TearDown notice
    // a leaked event.
    const std::shared_ptr<int> m_life;
};

class EventQueue : public Test
{
protected:
    // Waits on a queue of the calling thread's apartment while a thread of the multithreaded one fills it.
    void ExpectEventsInOrder()
    {
        constexpr int kEvents = 20;
        CComPtr<IQVCFEventQueue> pQueue;
        ASSERT_OK(pQueue.CoCreateInstance(CLSID_QVCFEventQueue));
        CComPtr<IQVCFEvent> pEvent;
        // The queue is still empty, so both a poll without waiting and a wait of 20 ms have to
        // fail.
        EXPECT_FAILS(pQueue->PopEvent(0, &pEvent));
        EXPECT_FAILS(pQueue->PopEvent(20, &pEvent));

        CComGITPtr<IQVCFEventQueue> shared;
        // The table gives the other thread a pointer that is valid in its own apartment; the raw
        // pointer must not cross over.
        ASSERT_OK(shared.Attach(pQueue));
        // Declared after the queue and the table entry, so its destructor joins the thread before
        // either of them goes away.
        const std::jthread pusher([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            // Declared before pTheirs, so the queue pointer is released while COM is still
            // initialized on this thread.
            const ScopeExit leave([] { CoUninitialize(); });
            CComPtr<IQVCFEventQueue> pTheirs;
            ASSERT_OK(shared.CopyTo(&pTheirs));
            // Pushes 0 to 20, which is 21 events, one more than the loop below pops.
            for (int number = 0; number <= kEvents; ++number)
                EXPECT_OK(pTheirs->PushEvent(Make<CNumberedEvent>(number, m_life)));
        });

        // The last event stays in the queue.
        for (int number = 0; number < kEvents; ++number)
        {
            ASSERT_OK(pQueue->PopEvent(INFINITE, &pEvent));
            EXPECT_EQ(ValueOf(CComQIPtr<IQVCFNamedEvent>(pEvent), &IQVCFNamedEvent::GetName), std::to_wstring(number));
        }
    }

    void TearDown() override
    {
        // Only the fixture's own pointer may remain, which includes the event left in the queue.
        // Polling allows for a release that lands a little later.
        EXPECT_TRUE(WaitUntil([this] { return m_life.use_count() == 1; }));
    }

    const std::shared_ptr<int> m_life = std::make_shared<int>(); // Every living event shares it.
};

} // namespace

TEST_F(EventQueue, ServesTheMultithreadedApartment)
{
    ExpectEventsInOrder();
}

TEST_F(EventQueue, ServesASingleThreadedApartment)
{
    // PopEvent waits here without a time limit, so the test ends only if that wait lets the pushes
    // of the other thread through.
    RunInSta([this] { ExpectEventsInOrder(); });
}

TEST(StringList, KeepsTheOrderOfInsertion)
{
    CComPtr<IQVCFStringList> pList;
    ASSERT_OK(CreateStringList({L"b", L"b"}, &pList));
    // An index of -1 appends, giving b, b, c; index 0 then puts a in front. With four items, index
    // 5 is out of range.
    EXPECT_OK(pList->Insert(-1, CComBSTR(L"c")));
    EXPECT_OK(pList->Insert(0, CComBSTR(L"a")));
    EXPECT_HR(E_INVALIDARG, pList->Insert(5, CComBSTR(L"x")));

    const auto pView = ValueOf(pList, &IQVCFStringList::GetConstAccessor);
    std::vector<std::wstring> items;
    ASSERT_OK(ReadStringList(pView, items));
    EXPECT_THAT(items, ElementsAre(L"a", L"b", L"b", L"c"));
    CComBSTR item;
    EXPECT_HR(E_INVALIDARG, pView->GetItem(4, &item));
}

TEST(StringVariantDictionary, KeepsACopyOfTheLastValueOfAKey)
{
    CComPtr<IQVCFStringVariantDictionary> pDictionary;
    ASSERT_OK(pDictionary.CoCreateInstance(CLSID_QVCFStringVariantDictionary));
    const CComBSTR key(L"key");
    EXPECT_OK(pDictionary->SetValue(key, CComVariant(1)));
    // Replaces the number under the same key with a string. The temporary variant dies with the
    // statement, so the later read needs the dictionary's own copy.
    EXPECT_OK(pDictionary->SetValue(key, CComVariant(L"text")));

    const auto pView = ValueOf(pDictionary, &IQVCFStringVariantDictionary::GetConstAccessor);
    EXPECT_TRUE(ValueOf(pView, &IQVCFConstStringVariantDictionary::GetValue, key) == CComVariant(L"text"));
    CComVariant missing;
    EXPECT_FAILS(pView->GetValue(CComBSTR(L"other"), &missing));
}
