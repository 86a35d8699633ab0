// A test kernel casts potents through stand-ins that only record the call. A game played with the mouse
// needs the kernel's own potents (orders and payment): switched on per kernel, off again before it goes.
#pragma once

class CMageDlg;

void UseKernelPotents(const CMageDlg* kernel, bool on);
bool UsesKernelPotents(const CMageDlg* kernel);
