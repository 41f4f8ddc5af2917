// Saves the picture that is on the screen.
#pragma once

#include "Public/VideoWindow.h"

#include <filesystem>

// False when the renderer has no picture yet or the file cannot be written.
bool SaveSnapshot(IQVPCRTVideoCapture* pCapture, const std::filesystem::path& file);
