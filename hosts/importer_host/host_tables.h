// The function tables the importer host hands to the plug-in: memory handles, pictures,
// the frame size query and a timeline that renders a generated test frame.
#pragma once

#include "platform/host/importer_records.h"

struct HostTables {
    HostMemoryFuncs memory{};
    HostPictureFuncs pictures{};
    HostUtilityFuncs utility{};
    HostTimelineFuncs timeline{};
    HostFuncs funcs{};
    ImportStdParms stdParms{};
};

// Fills the tables; the host's frame size (the size query) is width x height.
void InitHostTables(HostTables& tables, int width, int height);

// Memory handles the host made and has not yet released (a leak check for the host).
int LiveHostHandles();
