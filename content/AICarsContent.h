#pragma once
// The computer cars of the ball modes: "AIcars/" + "Jetfire", "Lunchbox", "SpeedBack", "Aero3s"
// (each also "_MED" and "_LOW"), the session car with a soccer driver.
namespace content {

void RegisterAICarsContent();

} // namespace content
