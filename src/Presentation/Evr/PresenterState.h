// The states of the two EVR presenters, and their names in the log.
#pragma once

#include "RuntimeLogger/LoggedMember.h"

enum PresenterState
{
    PresenterState_ShutDown, // Without the EVR's services.
    PresenterState_Started,
    PresenterState_Pause,
    PresenterState_Stopped,
};

enum FrameStepState
{
    FrameStepState_Not_Stepping,
    FrameStepState_Waiting,   // For the clock to start.
    FrameStepState_Pending,   // Counting frames down.
    FrameStepState_Scheduled, // The stepped frame is on its way to the screen.
    FrameStepState_Complete,
};

struct PresenterStateConverter
{
    static std::wstring ToString(PresenterState eState);
    static std::wstring ToString(FrameStepState eState);
};

struct EVRAspectRatioModeConverter
{
    static std::wstring ToString(DWORD dwMode);
};

// Under which name and category the code that both presenters share writes its records.
struct PresenterIdentity
{
    const wchar_t* category;
    const wchar_t* className;
    const void* owner;
};

template <class T, class Converter = QVRuntimeLogger::DefaultStringConverter>
class PresenterMember : public QVRuntimeLogger::LoggedMember<T, Converter>
{
    using Base = QVRuntimeLogger::LoggedMember<T, Converter>;

public:
    PresenterMember(T value, const wchar_t* name, const PresenterIdentity& identity)
        : Base(value, name, QVRuntimeLogger::Severity::Info, identity.category, identity.owner, identity.className)
    {
    }

    using Base::operator=;
};
