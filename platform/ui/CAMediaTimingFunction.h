#pragma once

// The platform's named pacing curves: cubic Béziers from (0, 0) to (1, 1).
enum class CAMediaTimingFunctionName { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// The share of the change shown when `progress` (0 to 1) of the time has passed.
double CAMediaTimingFunctionApply(CAMediaTimingFunctionName name, double progress);
