#pragma once

// Registers every nib of the app under its name (once; later calls do nothing). The app
// delegate calls it at launch, before any nib-backed view is made.
void QVRegisterNibs();
