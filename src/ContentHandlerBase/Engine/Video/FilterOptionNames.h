// The names under which the options of the post-processing filters appear in the log.
#pragma once

const wchar_t* GetDeinterlaceMethodName(long lMethod);
const wchar_t* GetFramerateConversionMethodName(long lMethod);
const wchar_t* GetResizeMethodName(long lMethod);
const wchar_t* GetFramePlacementName(long lPlacement);
