// The ground's shaders (GroundShader.cpp), registered when the program starts: "Ground" for the flat
// ground's plates, drawn before the rest of the world so the oxygen discs can lie on it
// (DiscShader.cpp), "GroundBase" for the dust beneath the plates, the same but drawn just after them
// (the plates hide most of it, and what the depth test rejects a software renderer never shades),
// and "GroundRelief" for what rises from it (mounds, ridges). Both are lit like
// "Lit" and turn from the dead tint _Color to _RevivedColor within the bubbles they are given
// (_BubbleCount of the c_GroundBubbleCount entries of _BubblePos and _BubbleRad, softened over
// _EdgeWidth). "BubbleHole" draws a bubble's dome, open above _YThreshold (local height over the
// radius _Radius).
#pragma once

constexpr int c_GroundBubbleCount = 10;
constexpr int c_FlatGroundQueue = 1900; // the rest of the opaque world is 2000
constexpr int c_GroundBaseQueue = 1901;
constexpr int c_DiscQueue = 1950; // the oxygen discs: on the flat ground, under the world
