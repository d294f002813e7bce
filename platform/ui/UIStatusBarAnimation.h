#pragma once

// How the status bar shows or hides when the controller that governs it changes its mind.
enum class UIStatusBarAnimation { None, Fade, Slide };
