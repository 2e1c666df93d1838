#pragma once

// The frame times the tests step their worlds by, shared so that every test file of a batch
// (the test binary compiles its files together) names each one once.
inline constexpr float kFrameStep = 1.0f / 60;  // a 60 Hz frame
inline constexpr float kPhysicsStep = 0.02f;    // one physics step a frame
inline constexpr float kEighthStep = 0.125f;    // exact in binary, so progress lands on whole steps
