#pragma once

// The worked example of the loops' electrics in docs/physics.md: a
// 10 m x 8 m room with one winding of 2.5 mm² wire round its walls, fed by
// 10 m of 2.5 mm² cable from a 10 A / 24 V current-drive channel, measured
// at 1.2 m over the whole room at 1 A. examples/room-loop-electrics.ferrano
// holds it.

#include "core/LoopModel.h"

namespace ferrano::test {

inline CalcSettings RoomLoop()
{
    CalcSettings settings;
    SetDefaults(settings, "");
    LoopSettings& loop = settings.Loops[0];
    loop.Current = 1.0;
    loop.MeasureHeight = 1.2;
    loop.Windings = 1;
    loop.AngularPointCount = 4;
    loop.AngularPoints = {{0, 0}, {0, 8}, {10, 8}, {10, 0}, {0, 0}}; // clockwise
    settings.StartX = 0;
    settings.StartY = 0;
    settings.FinalX = 10;
    settings.FinalY = 8;
    settings.ResultsX = 11;
    settings.ResultsY = 9;
    settings.MeasurePointX = 5;
    settings.MeasurePointY = 4;
    LoopDrive& drive = settings.Electrics.Loops[0];
    drive.Wire.CrossSectionMm2 = 2.5;
    drive.Feed = {10.0, 2.5};
    drive.Channel = {AmplifierKind::CurrentDrive, 10.0, 24.0};
    return settings;
}

} // namespace ferrano::test
