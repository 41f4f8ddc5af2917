/*
 * Puts questions to a developer through the runtime logger, and only while the logging settings
 * may be overridden by query.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "RuntimeLogger/Log.h"

std::optional<long> AskDeveloper(const wchar_t* pszQuestion, const wchar_t* pszAnswers, long lDefaultAnswer)
{
    if (!CHH::LogCanOverrideSettingsByQuery())
        return std::nullopt;
    return QVRuntimeLogger::AskDebugQuestion(QVRuntimeLogger::Severity::Trace, QV_CALL_SITE, pszQuestion, pszAnswers,
                                             lDefaultAnswer, false);
}

bool AreRenderingPluginsWanted()
{
    // Index 0 is Yes, so an unasked question also counts as yes.
    return AskDeveloper(L"Install rendering plugins if available?", L"Yes (default);No", 0).value_or(0) == 0;
}
