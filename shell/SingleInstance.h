// The single-instance guard: a named mutex that marks a running copy of the program.
#pragma once

inline constexpr const wchar_t* kInstanceMutexName = L"FORM_Quillmoor Pagewick_Form1_CLASS";

// True when another copy runs. In the first copy the mutex is left created for the life of the process.
bool singleInstanceGuard();
