/*
 * Tests the element lists of a disc, such as titles, chapters and audio streams, and the provider
 * that registers them and hands them out. CList answers the hooks of the base class from a shared
 * Disc, which also logs what was played and counts living lists and notices. A test changes the
 * Disc between calls to play a disc whose content changes, then compares return codes and the log.
 * Lists are registered with Add and have to be fetched again after their length has changed.
 */
#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"

#include "ContentHandlerBase/Selection/QVPCElementContainer.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"

using namespace QVPC::ElementSelection;
using Support::Make;
using Support::ValueOf;
using Items = IQVPCRTItemSelection;
using Selection = IQVPCRTElementSelection;

namespace
{
// The lists hold a reference to this and read the lengths on every call, so a new value here takes
// effect in lists that already exist.
struct Disc
{
    long lTitles = 3;
    long lChapters = 5;
    std::vector<std::wstring> played;
    int nListsAlive = 0;
    int nNotices = 0;
};

// The titles of a disc, the chapters of one of them, or a list of any other name as long as the titles.
class CList : public CQVPCElementSelection
{
public:
    // A list made by Titles gets its parent and the index of its title. A list registered with the
    // provider has no parent and keeps -1.
    CList(std::wstring_view name, Disc* pDisc, CList* pParent = nullptr, long lTitle = -1)
        : CQVPCElementSelection(name, pParent, lTitle), m_disc(*pDisc)
    {
        ++m_disc.nListsAlive;
    }
    ~CList() override { --m_disc.nListsAlive; }

    void _OnElementPropertiesChanged() override { ++m_disc.nNotices; }

private:
    HRESULT _GetElementCount(long* plCount) override
    {
        // E_NOTIMPL lets the base class use the stored count, which custom chapters get from a
        // container. Otherwise a parent decides: 5 chapters with one, 3 titles without.
        return IsNamed(CustomChapters) ? E_NOTIMPL : PresetOut(plCount, m_pParent ? m_disc.lChapters : m_disc.lTitles);
    }

    HRESULT _SelectElement(long lIndex) override
    {
        m_disc.played.push_back((m_pParent ? L"chapter " : L"title ") + std::to_wstring(lIndex));
        return S_OK;
    }

    HRESULT _GetElementSubSelection(long lIndex, IUnknown** ppChapters) override
    {
        // Lists other than Titles have no children of their own, so the provider's playlists have
        // to offer placeholders instead.
        return IsNamed(Titles) ? CreateComObjectAs<CList>(ppChapters, Chapters, &m_disc, this, lIndex) : E_NOTIMPL;
    }

    Disc& m_disc;
};

// Reads well at element 0 and fails at element 1, so a copy breaks off halfway and shows whether
// the target was changed too early.
class CBrokenContainer : public CQVPCElementContainer
{
    STDMETHODIMP GetProperty(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue) override
    {
        return lIndex == 1 ? E_ACCESSDENIED : CQVPCElementContainer::GetProperty(lIndex, id, pvarValue);
    }
};

class ElementSelection : public testing::Test
{
protected:
    CComPtr<CQVPCElementSelection> Add(const wchar_t* pszName)
    {
        EXPECT_OK(m_pProvider->Add<CList>(pszName, &m_disc));
        // Registering a list disables the provider, and Fetch would fail without this.
        m_pProvider->SetEnabled(VARIANT_TRUE);
        return Fetch(pszName);
    }

    CComPtr<CQVPCElementSelection> Fetch(const wchar_t* pszName)
    {
        // Goes from the interface back to the class, because the tests also need setters such as
        // SetElementProperty. Fetching also makes the list take over the current length.
        return CQVPCElementSelection::FromInterface(
            ValueOf(m_pProvider, &IQVPCRTElementSelectionProvider::GetElementSelection, CComBSTR(pszName)));
    }

    // Declared before the provider and so destroyed after it, since the destructor of each list
    // still counts down in here.
    Disc m_disc;
    CComPtr<CQVPCElementSelectionProvider> m_pProvider = Make<CQVPCElementSelectionProvider>();
};
} // namespace

TEST_F(ElementSelection, WithoutHooksItAnswersFromWhatIsStored)
{
    const auto pList = Make<CQVPCElementSelection>();
    EXPECT_EQ(ValueOf(pList, &Selection::GetName), QVPC::ElementSelection::Unknown);
    EXPECT_EQ(ValueOf(pList, &Selection::GetCurrentElement), -1);
    EXPECT_HR(E_INVALIDARG, pList->SelectNextElement());

    pList->SetElementProperty(0, QVPCElementProperty_Name, CComVariant(L"Intro"));
    // A name that is not a string is not converted: it reads as empty text below.
    pList->SetElementProperty(1, QVPCElementProperty_Name, CComVariant(7));
    ASSERT_OK(pList->SetElementCount(2));
    pList->SetElementSelectable(1, VARIANT_FALSE);

    EXPECT_EQ(ValueOf(pList, &Selection::GetElementName, 0), L"Intro");
    EXPECT_EQ(ValueOf(pList, &Selection::GetElementName, 1), L"");
    EXPECT_TRUE(ValueOf(pList, &Selection::CanSelectElement, 0));
    EXPECT_FALSE(ValueOf(pList, &Selection::CanSelectElement, 1));
    // Index 2 lies past the two elements, which makes the answer FALSE and not an error.
    EXPECT_FALSE(ValueOf(pList, &Selection::CanSelectElement, 2));
    EXPECT_TRUE(ValueOf(pList, &Selection::CanSetElementState, 0));
    EXPECT_HR(E_NOTIMPL, pList->SelectElement(0));
    EXPECT_HR(E_POINTER, pList->GetElementName(0, nullptr));
    // The index is checked before the pointer: null gives E_POINTER at index 0, but E_INVALIDARG
    // at index 2.
    EXPECT_HR(E_INVALIDARG, pList->GetElementName(2, nullptr));

    long lCurrent = 0;
    pList->SetCurrentElementIndex(2);
    EXPECT_HR(E_FAIL, pList->GetCurrentElement(&lCurrent));
    // The failed call still overwrites the 0 with -1, so a caller that ignores the result sees no
    // element.
    EXPECT_EQ(lCurrent, -1);
}

TEST_F(ElementSelection, AnInfoIsASnapshot)
{
    const auto pTitles = Add(Titles);
    pTitles->SetElementProperty(1, QVPCElementProperty_Lcid, CComVariant(0x407));
    const auto pInfo = ValueOf(pTitles, &Selection::GetElementInfo, 1);
    // Neither the changed value nor the property added after it may reach the info that was taken
    // before.
    pTitles->SetElementProperty(1, QVPCElementProperty_Lcid, CComVariant(0x409));
    pTitles->SetElementProperty(1, QVPCElementProperty_Channels, CComVariant(2));

    EXPECT_EQ(ValueOf(pInfo, &IQVPCRTElementInfo::GetProperty, QVPCElementProperty_Lcid).lVal, 0x407);
    CComVariant varValue;
    EXPECT_HR(E_FAIL, pInfo->GetProperty(QVPCElementProperty_Channels, &varValue));
}

TEST_F(ElementSelection, AListWhoseLengthChangedFailsUntilItIsFetchedAgain)
{
    // Growing from an empty list is no change of length: 0 to 3 is accepted, while 3 to 5 below is
    // an error.
    m_disc.lTitles = 0;
    const auto pTitles = Add(Titles);
    m_disc.lTitles = 3;
    EXPECT_EQ(ValueOf(pTitles, &Selection::GetElementCount), 3);

    m_disc.lTitles = 5;
    EXPECT_HR(E_FAIL, pTitles->SelectElement(0));
    // A disabled list fails before it looks at the pointer, hence E_FAIL and not E_POINTER.
    EXPECT_HR(E_FAIL, pTitles->GetElementCount(nullptr));
    EXPECT_FALSE(ValueOf(pTitles, &Selection::get_Enabled));

    Fetch(Titles);
    EXPECT_EQ(ValueOf(pTitles, &Selection::GetElementCount), 5);
}

TEST_F(ElementSelection, ANewRegistrationDisablesTheProviderAndTheListItReplaces)
{
    const auto pOld = Add(Angles);
    ASSERT_OK(m_pProvider->Add<CList>(Angles, &m_disc));

    long lCount = 0;
    EXPECT_HR(E_FAIL, pOld->GetElementCount(&lCount));
    EXPECT_HR(E_FAIL, m_pProvider->GetElementSelectionCount(&lCount));
    // The angle count is still answered while the provider is disabled, and it comes from the new
    // list.
    EXPECT_EQ(ValueOf(m_pProvider, &IQVPCRTAngleSelection::GetAngleCount), 3);

    CComPtr<IQVPCRTElementSelectionProvider> pHandedOut;
    ASSERT_OK(m_pProvider->HandOut(IID_PPV_ARGS(&pHandedOut)));
    // HandOut has enabled the provider again. The count is 1 because the second registration took
    // the place of the first under the same name.
    EXPECT_EQ(ValueOf(pHandedOut, &IQVPCRTElementSelectionProvider::GetElementSelectionCount), 1);
}

TEST_F(ElementSelection, AChildItemStandsForItsElementInTheParent)
{
    const auto pTitles = Add(Titles);
    const auto pChapters = ValueOf(pTitles, &Items::GetChildItemSelection, 1);
    EXPECT_EQ(ValueOf(pChapters, &Items::GetItemType), QVPC::Item::Chapter);
    ASSERT_OK(CComQIPtr<Selection>(pChapters)->SelectElement(4));
    // Selects what the child stands for in its parent, title 1, and not the chapter chosen just
    // before.
    ASSERT_OK(pChapters->SelectCurrentItem());

    const auto pPlaylists = Add(Playlists);
    // Playlists cannot make a child, so this placeholder has no current item but can still select
    // playlist 2 in its parent.
    const auto pPlaceholder = ValueOf(pPlaylists, &Items::GetChildItemSelection, 2);
    EXPECT_EQ(ValueOf(pPlaceholder, &Items::GetItemType), QVPC::Item::PlaylistMark);
    EXPECT_EQ(ValueOf(pPlaceholder, &Items::GetCurrentItem), -1);
    ASSERT_OK(pPlaceholder->SelectCurrentItem());
    // Set after the placeholder was fetched, which shows that the placeholder asks the parent for
    // the name on each call.
    pPlaylists->SetElementProperty(2, QVPCElementProperty_Name, CComVariant(L"Holiday"));
    EXPECT_EQ(ValueOf(pPlaceholder, &Items::GetCurrentItemName), L"Holiday");

    EXPECT_THAT(m_disc.played, testing::ElementsAre(L"chapter 4", L"title 1", L"title 2"));
}

TEST_F(ElementSelection, StepsByChapterInsideTheCurrentTitleWithoutWrappingAround)
{
    EXPECT_FALSE(ValueOf(m_pProvider, &IQVPCRTItemStep::CanSelectNextItem));
    EXPECT_HR(E_FAIL, m_pProvider->SelectNextItem());

    m_disc.lChapters = 2;
    Add(Angles);
    Add(Titles);
    // With two chapters the three steps are title 0, chapter 0 and chapter 1. A fourth is refused
    // although titles 1 and 2 exist, since stepping stays inside the title.
    for (int i = 0; i < 3; ++i)
        EXPECT_OK(m_pProvider->SelectNextItem());
    EXPECT_FALSE(ValueOf(m_pProvider, &IQVPCRTItemStep::CanSelectNextItem));
    EXPECT_HR(E_INVALIDARG, m_pProvider->SelectNextItem());
    EXPECT_TRUE(ValueOf(m_pProvider, &IQVPCRTItemStep::CanSelectPrevItem));
    EXPECT_OK(m_pProvider->SelectPrevItem());

    EXPECT_THAT(m_disc.played, testing::ElementsAre(L"title 0", L"chapter 0", L"chapter 1", L"chapter 0"));
}

TEST_F(ElementSelection, ListsItsSelectionsByNameAndItsItemSelectionsByKind)
{
    for (const wchar_t* pszName : {Titles, SubpicturePrimary, Angles, AudioPrimary})
        Add(pszName);

    // AudioPrimary was added last but comes second, so the order does not depend on when a list
    // was registered.
    EXPECT_EQ(ValueOf(m_pProvider, &IQVPCRTElementSelectionProvider::GetElementSelectionName, 1), AudioPrimary);
    EXPECT_EQ(ValueOf(m_pProvider, &IQVPCRTGetItemSelection::GetItemSelectionCount), 3);
    const CComBSTR bstrPhysical(ValueOf(m_pProvider, &IQVPCRTGetItemSelection::GetItemSelectionName, 0));
    auto pItems = ValueOf(m_pProvider, &IQVPCRTGetItemSelection::GetItemSelection, bstrPhysical);
    EXPECT_EQ(ValueOf(pItems, &Items::GetItemType), QVPC::Item::Title);
    EXPECT_HR(E_INVALIDARG, m_pProvider->GetItemSelection(CComBSTR(QVPC::ItemSelection::Playlists), &pItems));
}

TEST_F(ElementSelection, StreamShortCutsReadTheProperties)
{
    CComBSTR bstrText;
    EXPECT_HR(E_FAIL, m_pProvider->GetAudioStreamLanguage(0, &bstrText));

    const auto pAudio = Add(AudioPrimary);
    pAudio->SetElementProperty(1, QVPCElementProperty_Language, CComVariant(L"de"));
    pAudio->SetElementProperty(1, QVPCElementProperty_SamplingFrequency, CComVariant(48000));
    pAudio->SetElementProperty(1, QVPCElementProperty_BitsPerSample, CComVariant(24));

    EXPECT_EQ(ValueOf(m_pProvider, &IQVPCRTAudioStreamSelect::GetAudioStreamLanguage, 1), L"de");
    // A missing number reads as 0, while the missing text in the next line is a type mismatch.
    EXPECT_EQ(ValueOf(m_pProvider, &IQVPCRTAudioStreamSelect::GetAudioStreamLcid, 1), 0);
    EXPECT_HR(DISP_E_TYPEMISMATCH, m_pProvider->GetAudioStreamFormat(1, &bstrText, nullptr));
    long lFrequency = 0;
    long lBits = 0;
    // A null pointer skips that one value and the others are still filled in.
    EXPECT_OK(m_pProvider->GetAudioStreamAttributes(1, &lFrequency, nullptr, &lBits));
    EXPECT_EQ(std::pair(lFrequency, lBits), std::pair(48000L, 24L));
}

TEST_F(ElementSelection, CustomChaptersAreTakenWholeOrNotAtAll)
{
    const auto pMarks = Add(CustomChapters);
    const auto pContainer = ValueOf(m_pProvider, &IQVPCRTElementSelectionProvider::CreateElementContainer);
    EXPECT_HR(E_FAIL, pContainer->SetElementCount(-1));
    ASSERT_OK(pContainer->SetElementCount(1));
    ASSERT_OK(pContainer->SetProperty(0, QVPCElementProperty_Name, CComVariant(L"Intro")));
    EXPECT_HR(E_INVALIDARG, pContainer->SetProperty(1, QVPCElementProperty_Name, CComVariant(L"Outro")));

    EXPECT_HR(E_NOTIMPL, m_pProvider->SetElementContainer(CComBSTR(Titles), pContainer));
    ASSERT_OK(m_pProvider->SetElementContainer(CComBSTR(CustomChapters), pContainer));

    const auto pBroken = Make<CBrokenContainer>();
    pBroken->SetElementCount(3);
    // Element 0 could be read and element 1 could not. The list must keep its single chapter, and
    // no second notice may be sent.
    EXPECT_HR(E_ACCESSDENIED, m_pProvider->SetElementContainer(CComBSTR(CustomChapters), pBroken));

    EXPECT_EQ(ValueOf(pMarks, &Selection::GetElementCount), 1);
    EXPECT_EQ(ValueOf(pMarks, &Selection::GetElementName, 0), L"Intro");
    EXPECT_EQ(m_disc.nNotices, 1);
}

TEST_F(ElementSelection, DetachFailsWhatTheHostHoldsAndFreesTheRest)
{
    auto pDropped = ValueOf(Add(Titles), &Selection::GetElementSubSelection, 0);
    // The new length makes the next Fetch drop the chapters made so far, so Detach has to deal
    // with a dropped child and a current one.
    m_disc.lTitles = 2;
    auto pChapters = ValueOf(Fetch(Titles), &Selection::GetElementSubSelection, 0);
    m_pProvider->Detach();

    EXPECT_HR(E_FAIL, pDropped->SelectElement(0));
    EXPECT_HR(E_FAIL, pChapters->SelectElement(0));
    EXPECT_HR(E_FAIL, m_pProvider->SelectNextItem());
    EXPECT_THAT(m_disc.played, testing::IsEmpty());

    pDropped.Release();
    pChapters.Release();
    // The provider is still alive here, so a count of 0 shows that it let go of its lists and that
    // parent and child do not keep each other alive.
    EXPECT_EQ(m_disc.nListsAlive, 0);
}
