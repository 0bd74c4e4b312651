#pragma once
// JOV_Data as an object graph of the binary remoting format: the classes of the
// JOV_Lib library with their members under their field names and in field order, every
// list as the platform's generic list.
#include <optional>
#include <string>

#include "engine/serial/nrbf/NrbfGraph.h"
#include "game/crosspromo/JOV_Lib/JOV_Data.h"

namespace stunts::JOV_Lib {

class JOV_DataGraph {
public:
    static constexpr const char* kLibrary = "JOV_Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

    static sky::NrbfGraph toGraph(const JOV_Data& data);

    // Nothing, with error set, when the root is not a JOV_Data or a member does not have
    // the shape this module writes. A null record or list reads as an empty one.
    static std::optional<JOV_Data> fromGraph(const sky::NrbfGraph& graph, std::string& error);
};

}  // namespace stunts::JOV_Lib
