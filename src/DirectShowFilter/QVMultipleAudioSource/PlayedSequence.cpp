#include "DirectShowFilter/QVMultipleAudioSource/PlayedSequence.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceFileDirectShow.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMATransitionCrossfade.h"
#include "Foundation/Threads/ApartmentWait.h"

namespace
{

constexpr LONGLONG kCrossfadeSeconds = 5;
constexpr LONG kAppend = -1;

// What is created in a single-threaded apartment is called there. The streaming thread would make those calls with the
// lock held, and so deadlock with a host thread that waits for the lock or for a stop.
HRESULT RunInMultithreadedApartment(const std::function<HRESULT()>& action)
{
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (FAILED(CoGetApartmentType(&type, &qualifier)) || type == APTTYPE_MTA)
        return action();

    struct Caller
    {
        HRESULT Call() { return action(); }
        const std::function<HRESULT()>& action;
    } caller{action};
    CComThreadRunnableAdapter<Caller> runnable(&caller, &Caller::Call);
    CRunnableThread thread(&runnable);
    if (!thread.Start())
        return E_FAIL;
    WaitInApartment(thread.GetHandle());
    thread.Wait();
    return static_cast<HRESULT>(thread.GetExitCode());
}

} // namespace

template <class Action>
HRESULT CPlayedSequence::UseLive(HRESULT withoutSequence, Action&& action)
{
    return Use(withoutSequence, [&](IQVMAAudioSampleSequence* pSequence) {
        CComPtr<IQVMALiveMultipleAudioSequence> pLive;
        RETURN_IF_FAILED(CComPtr(pSequence).QueryInterface(&pLive));
        return action(pLive.Get());
    });
}

HRESULT CPlayedSequence::Set(IQVMAAudioSampleSequence* pSequence)
{
    if (!pSequence)
        return E_POINTER;
    const std::scoped_lock lock(m_lock);
    return m_sequence.Attach(pSequence);
}

HRESULT CPlayedSequence::GetFormat(SequenceFormat& format)
{
    return Use(S_OK, [&](IQVMAAudioSampleSequence* pSequence) { return format.ReadFrom(pSequence); });
}

HRESULT CPlayedSequence::GetDuration(REFERENCE_TIME& duration)
{
    return Use(S_OK, [&](IQVMAAudioSampleSequence* pSequence) {
        SequenceFormat format;
        LONGLONG length = 0;
        RETURN_IF_FAILED(format.ReadFrom(pSequence));
        RETURN_IF_FAILED(pSequence->GetLength(&length));
        duration = format.TimeOf(length);
        return S_OK;
    });
}

HRESULT CPlayedSequence::MoveTo(REFERENCE_TIME time)
{
    return Use(S_OK, [&](IQVMAAudioSampleSequence* pSequence) {
        SequenceFormat format;
        RETURN_IF_FAILED(format.ReadFrom(pSequence));
        return pSequence->SetPosition(format.FramesIn(time));
    });
}

HRESULT CPlayedSequence::AppendUri(LPCWSTR uri)
try
{
    if (IsEmptyString(uri))
        return E_INVALIDARG;
    return Append([uri](IQVMAAudioSampleSequence** ppFile) {
        return CQVMAAudioSequenceFileDirectShow::CreateFromUri(uri, ppFile);
    });
}
QV_CATCH_RETURN()

HRESULT CPlayedSequence::AppendDirectoryEntry(IUnknown* pDirectory, LPCWSTR entryId)
try
{
    if (!pDirectory)
        return E_POINTER;
    if (IsEmptyString(entryId))
        return E_INVALIDARG;

    CGITPtr<IUnknown> directory;
    RETURN_IF_FAILED(directory.Attach(pDirectory));
    return Append([&](IQVMAAudioSampleSequence** ppFile) {
        CComPtr<IUnknown> pOwnDirectory;
        RETURN_IF_FAILED(directory.CopyTo(&pOwnDirectory));
        return CQVMAAudioSequenceFileDirectShow::CreateFromEntry(pOwnDirectory, entryId, ppFile);
    });
}
QV_CATCH_RETURN()

HRESULT CPlayedSequence::Append(const FileCreator& createFile)
{
    const auto append = [&](IQVMALiveMultipleAudioSequence* pLive) {
        CComPtr<IQVMAAudioSampleSequence> pFile;
        RETURN_IF_FAILED(createFile(&pFile));
        // Without a crossfade nothing overlaps: a file begins on the time line where the one before it ends.
        if (!m_crossfade)
            return pLive->InsertSequence(kAppend, nullptr, pFile, 0);

        CComPtr<IQVMAAudioTransition> pCrossfade;
        SequenceFormat format;
        RETURN_IF_FAILED(CQVMATransitionCrossfade::Create(&pCrossfade));
        RETURN_IF_FAILED(format.ReadFrom(pFile));
        return pLive->InsertSequence(kAppend, pCrossfade, pFile, kCrossfadeSeconds * format.sampleRate);
    };
    return RunInMultithreadedApartment([&] { return UseLive(E_POINTER, append); });
}

HRESULT CPlayedSequence::Clear()
{
    return UseLive(S_OK, [](IQVMALiveMultipleAudioSequence* pLive) { return pLive->RemoveAllSequences(); });
}

HRESULT CPlayedSequence::GetCount(LONG* pCount)
{
    RETURN_IF_FAILED(ReturnValue(pCount, 0));
    return UseLive(S_OK, [&](IQVMALiveMultipleAudioSequence* pLive) { return pLive->GetSequenceCount(pCount); });
}

void CPlayedSequence::SkipToNext()
{
    UseLive(S_OK, [](IQVMALiveMultipleAudioSequence* pLive) { return pLive->MoveToNextSequence(); });
}

HRESULT CPlayedSequence::GetCurrentInformation(BSTR key, VARIANT* pValue)
{
    RETURN_IF_FAILED(ReturnValue(pValue, VARIANT{}));
    if (!key)
        return E_POINTER;

    return UseLive(E_POINTER, [&](IQVMALiveMultipleAudioSequence* pLive) {
        LONG index = 0;
        CComPtr<IQVMAAudioSampleSequence> pCurrent;
        CComPtr<IQVMAAudioSequenceInformation> pInformation;
        RETURN_IF_FAILED(pLive->GetCurrentIndex(&index));
        RETURN_IF_FAILED(pLive->GetSequence(index, &pCurrent));
        RETURN_IF_FAILED(pCurrent.QueryInterface(&pInformation));
        return pInformation->GetInformation(key, pValue);
    });
}

HRESULT CPlayedSequence::Finish()
{
    return UseLive(E_POINTER, [this](IQVMALiveMultipleAudioSequence* pLive) {
        RETURN_IF_FAILED(Clear());
        SkipToNext();
        return pLive->MarkInputComplete();
    });
}
