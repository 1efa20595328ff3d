#pragma once
// Game time, read from the running engine. deltaTime is scaled by timeScale and is
// fixedDeltaTime inside FixedUpdate and the physics step; unscaled values ignore timeScale.
namespace engine::Time {

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
void SetFixedDeltaTime(float dt);
float timeScale();
void SetTimeScale(float s);  // negative or NaN is logged and ignored
float time();
float unscaledTime();
// The same clocks in double precision, for long sessions and exact sums of frame times.
double timeAsDouble();
double unscaledTimeAsDouble();
// Game time of the last fixed step: it moves on only in frames that ran one.
double fixedTimeAsDouble();
float realtimeSinceStartup();
int frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);

}  // namespace engine::Time
