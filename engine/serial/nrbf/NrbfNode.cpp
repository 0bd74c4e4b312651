/*
 * Looks up members by name and compares class shapes; the class holds the names, and the node
 * holds the values at the same positions.
 */
#include "engine/serial/nrbf/NrbfNode.h"

namespace sky {

int NrbfClass::memberIndex(std::string_view memberName) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == memberName) return static_cast<int>(i);
    return -1;
}

bool NrbfClass::sameShape(const NrbfClass& other) const {
    return name == other.name && library == other.library && memberNames == other.memberNames &&
           memberTypes == other.memberTypes;
}

const std::string& NrbfNode::className() const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return isObject() && cls ? cls->name : none;
}

const NrbfValue* NrbfNode::member(std::string_view memberName) const {
    if (!isObject() || !cls) return nullptr;
    int i = cls->memberIndex(memberName);
    // An object may hold fewer values than its class has members, as while the reader is still
    // filling it.
    if (i < 0 || static_cast<size_t>(i) >= values.size()) return nullptr;
    return &values[i];
}

NrbfValue* NrbfNode::member(std::string_view memberName) {
    return const_cast<NrbfValue*>(static_cast<const NrbfNode*>(this)->member(memberName));
}

}  // namespace sky
