// The system's lists of sound and capture devices, filled once a process before anything of ours walks them.
#pragma once

namespace DirectShowHelper
{
// The first time a process asks for them, the system fills its device lists (the wave and MIDI devices, DirectSound's
// devices, the device enumerator's categories, which the filter mapper walks) with no lock, and a thread that does so
// beside another corrupts the process's heap. Every first use of them, in either of our DLLs, comes here first: the
// lists are filled on one thread, once, before a second can come to them. It returns once they are, or once a fill has
// failed, which leaves them to the next caller.
void FillDeviceListsOnce();

// Whether a module of this process has filled the lists, and none needs to fill them again.
bool AreDeviceListsFilled();
} // namespace DirectShowHelper
