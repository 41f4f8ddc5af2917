// Lets a developer at the logging host overrule the choices made while a renderer is attached.
#pragma once

#include <optional>

// The index of the chosen answer; empty when nobody wants to be asked.
std::optional<long> AskDeveloper(const wchar_t* pszQuestion, const wchar_t* pszAnswers, long lDefaultAnswer);

bool AreRenderingPluginsWanted();
