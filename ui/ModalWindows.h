#pragma once

// Ends every dialog that is open, as Cancel would: a modal dialog's own event loop returns, and
// long work under a progress window stops at its next step. For a close that cannot wait for the
// operator.
void endOpenDialogs();
