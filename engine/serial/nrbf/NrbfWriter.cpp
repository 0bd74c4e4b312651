/*
 * Turns a graph into bytes in one pass over a queue of nodes. run() writes the header, gives the
 * root its id and queues it, then writes nodes until the queue is empty; writing a node's
 * references queues the nodes they lead to. Strings, libraries and nodes draw their ids from one
 * shared counter, so the order of lookups decides the ids in the file, and moving a lookup changes
 * the output. Problems in the graph are thrown as WriteError and become the error text of the
 * result.
 */
#include "engine/serial/nrbf/NrbfWriter.h"

#include <deque>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/serial/nrbf/NrbfRecord.h"

namespace sky {

namespace {

namespace rec = nrbf_record;

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serves one run() only: the output is moved out at the end, and the ids, queue and shapes
// describe that single file.
class GraphWriter {
public:
    // An id of 0 means that the node has not been met yet; real ids start at 1.
    explicit GraphWriter(const NrbfGraph& graph) : graph_(graph), nodeIds_(graph.nodeCount(), 0) {}

    std::vector<uint8_t> run() {
        const NrbfValue& root = graph_.root();
        if (!root.isRef() && !root.isString())
            throw WriteError("the root must be an object, an array or a string");
        if (root.isRef() && !graph_.contains(root.asRef()))
            throw WriteError("the root refers to a node outside the graph");

        u8(rec::kHeader);
        // Holds because the counter starts at 1 and the root, node or string, is the first thing
        // looked up.
        i32(1);   // root id
        i32(-1);  // header id
        i32(1);   // major version
        i32(0);   // minor version
        if (root.isString()) {
            valueRecord(root);
        } else {
            idOf(root.asRef());
            while (!queue_.empty()) {
                // The index is taken off the queue before writing, since writeNode() may append to
                // it.
                uint32_t index = queue_.front();
                queue_.pop_front();
                writeNode(index);
            }
        }
        u8(rec::kMessageEnd);
        return std::move(out_);
    }

private:
    // Ids follow the platform's formatter: its counter moves on at every lookup of an
    // object, new or not, except a lookup of the object it looked up last. Copying that
    // makes our files byte for byte what the formatter writes for the same data.
    enum class Space : uint8_t { None, Node, String, Library };

    // Returns the id kept in the caller's slot, filling it on first use. For example, after the
    // root takes 1, a string "x" gets 2 and "x" again at once gives 2 with the counter still at 3.
    // Then "y" gets 3, and a return to "x" gives 2 but moves the counter from 4 to 5, so the next
    // new object is 5 and 4 is never used.
    int32_t lookup(int32_t& id, Space space, const void* key, bool& isNew) {
        isNew = false;
        // Keys are compared by address, so they must point at storage that does not move: elements
        // of nodeIds_, which is never resized, or keys inside an unordered_map, which stay put
        // when it rehashes.
        if (space == previousSpace_ && key == previousKey_) return id;
        previousSpace_ = space;
        previousKey_ = key;
        // Checked before the increment, which would otherwise overflow a signed integer.
        if (counter_ == std::numeric_limits<int32_t>::max()) throw WriteError("too many objects");
        if (id == 0) {
            id = counter_;
            isNew = true;
        }
        ++counter_;
        return id;
    }

    // Objects are queued to be written once, when first met.
    int32_t idOf(NrbfRef ref) {
        if (!graph_.contains(ref)) throw WriteError("a reference points outside the graph");
        bool isNew = false;
        int32_t id = lookup(nodeIds_[ref.index], Space::Node, &nodeIds_[ref.index], isNew);
        // Later references find the id already set and do not queue the node again, so shared
        // nodes are written once and cycles come to an end.
        if (isNew) queue_.push_back(ref.index);
        return id;
    }

    void writeNode(uint32_t index) {
        const NrbfNode& node = graph_.node(NrbfRef{index});
        if (node.isObject())
            writeObject(node, nodeIds_[index]);
        else
            writeArray(node, nodeIds_[index]);
    }

    // Writes the library's record on first use and returns its id. Repeated uses return early
    // without going through lookup(), so they leave the counter and the previous key alone.
    int32_t libraryId(const std::string& library) {
        auto [it, fresh] = libraryIds_.try_emplace(library, 0);
        if (!fresh) return it->second;
        bool isNew = false;
        int32_t id = lookup(it->second, Space::Library, &it->first, isNew);
        u8(rec::kBinaryLibrary);
        i32(id);
        lengthPrefixed(library);
        return id;
    }

    // Libraries are written before the first record that names them.
    void declareLibraries(const NrbfType& type) {
        // Class is the only kind of type that carries a library.
        if (type.binaryType == NrbfBinaryType::Class) libraryId(type.library);
    }

    void writeObject(const NrbfNode& node, int32_t id) {
        if (!node.cls) throw WriteError("an object has no class");
        const NrbfClass& cls = *node.cls;
        if (cls.memberNames.size() != cls.memberTypes.size() ||
            node.values.size() != cls.memberNames.size())
            throw WriteError("object of " + cls.name + " has a member count that differs from its class");

        // This and the loop below may write whole library records, so they must finish before the
        // first byte of the object's own record. The 0 for a system class is never written.
        int32_t library = cls.isSystem() ? 0 : libraryId(cls.library);
        for (const NrbfType& t : cls.memberTypes) declareLibraries(t);

        // A shape already in the file is named by the id of the object that introduced it, and the
        // names and types are left out.
        if (int32_t metadataId = writtenShape(cls)) {
            u8(rec::kClassWithId);
            i32(id);
            i32(metadataId);
        } else {
            // Registered under this object's id, which later objects of the same shape will cite.
            shapes_[cls.name].push_back({&cls, id});
            u8(cls.isSystem() ? rec::kSystemClassWithMembersAndTypes : rec::kClassWithMembersAndTypes);
            i32(id);
            lengthPrefixed(cls.name);
            i32(static_cast<int32_t>(cls.memberNames.size()));
            for (const std::string& name : cls.memberNames) lengthPrefixed(name);
            // The format wants all the type bytes first and then all the extra details, hence two
            // loops over the same list.
            for (const NrbfType& t : cls.memberTypes) u8(static_cast<uint8_t>(t.binaryType));
            for (const NrbfType& t : cls.memberTypes) typeInfo(t);
            if (!cls.isSystem()) i32(library);
        }
        for (size_t i = 0; i < node.values.size(); ++i) {
            const NrbfType& type = cls.memberTypes[i];
            // The class record already tells the type of a primitive member, so its bytes go out
            // bare. Other members are full records that begin with their own code.
            if (type.binaryType == NrbfBinaryType::Primitive)
                rawPrimitive(type.primitive, node.values[i]);
            else
                valueRecord(node.values[i]);
        }
    }

    // The id of an object already written with this class shape, or 0.
    int32_t writtenShape(const NrbfClass& cls) {
        auto it = shapes_.find(cls.name);
        if (it == shapes_.end()) return 0;
        // One name can stand for several shapes, so each one stored under it is tried. The same
        // class object matches by pointer, without a full comparison.
        for (const auto& [shape, id] : it->second)
            if (shape == &cls || shape->sameShape(cls)) return id;
        return 0;
    }

    void writeArray(const NrbfNode& node, int32_t id) {
        const NrbfType& type = node.elementType;
        if (node.lengths.empty()) throw WriteError("an array has no dimensions");
        // The lengths multiply up to the element count: lengths 2 and 3 need exactly six values.
        uint64_t total = 1;
        for (int32_t n : node.lengths) {
            if (n < 0) throw WriteError("an array has a negative length");
            total *= static_cast<uint64_t>(n);
            if (total > node.values.size()) break;
        }
        if (total != node.values.size())
            throw WriteError("an array's element count differs from its lengths");
        const bool offset = node.shape == NrbfArrayShape::SingleOffset ||
                            node.shape == NrbfArrayShape::JaggedOffset ||
                            node.shape == NrbfArrayShape::RectangularOffset;
        // Offset shapes need one lower bound per dimension and the others none, so the loop that
        // writes the bounds further down puts out nothing for them.
        if (node.lowerBounds.size() != (offset ? node.lengths.size() : 0))
            throw WriteError("an array's lower bounds do not match its shape");
        // Has to come before the array record starts, both to keep the library record out of its
        // middle and because typeInfo() looks the id up.
        declareLibraries(type);

        // The three short records have no room for a rank, a shape or bounds, so they fit only
        // one-dimensional arrays without offsets. Other arrays, and element types such as classes
        // or nested arrays, take the general record.
        const bool plain = node.shape == NrbfArrayShape::Single && node.lengths.size() == 1;
        if (plain && type.binaryType == NrbfBinaryType::String) {
            u8(rec::kArraySingleString);
            i32(id);
            i32(node.lengths[0]);
        } else if (plain && type.binaryType == NrbfBinaryType::Object) {
            u8(rec::kArraySingleObject);
            i32(id);
            i32(node.lengths[0]);
        } else if (plain && type.binaryType == NrbfBinaryType::Primitive) {
            u8(rec::kArraySinglePrimitive);
            i32(id);
            i32(node.lengths[0]);
            u8(static_cast<uint8_t>(type.primitive));
        } else {
            u8(rec::kBinaryArray);
            i32(id);
            u8(static_cast<uint8_t>(node.shape));
            i32(static_cast<int32_t>(node.lengths.size()));
            for (int32_t n : node.lengths) i32(n);
            for (int32_t b : node.lowerBounds) i32(b);
            u8(static_cast<uint8_t>(type.binaryType));
            typeInfo(type);
        }

        // Primitive elements have no record codes and therefore no way to express null;
        // rawPrimitive() refuses one.
        if (type.binaryType == NrbfBinaryType::Primitive) {
            for (const NrbfValue& v : node.values) rawPrimitive(type.primitive, v);
            return;
        }
        size_t i = 0;
        while (i < node.values.size()) {
            // Counts the nulls from here on. One null is the single byte 10, three are 13 and 3,
            // and 300 are 14 followed by 2C 01 00 00.
            size_t run = 0;
            while (i + run < node.values.size() && node.values[i + run].isNull()) ++run;
            if (run == 0) {
                valueRecord(node.values[i++]);
                continue;
            }
            if (run == 1) {
                u8(rec::kObjectNull);
            } else if (run < 256) {
                u8(rec::kObjectNullMultiple256);
                u8(static_cast<uint8_t>(run));
            } else {
                u8(rec::kObjectNullMultiple);
                i32(static_cast<int32_t>(run));
            }
            i += run;
        }
    }

    // Writes the detail a type needs beyond its kind byte. String, Object, ObjectArray and
    // StringArray need none.
    void typeInfo(const NrbfType& t) {
        switch (t.binaryType) {
            case NrbfBinaryType::Primitive:
            case NrbfBinaryType::PrimitiveArray: u8(static_cast<uint8_t>(t.primitive)); break;
            case NrbfBinaryType::SystemClass: lengthPrefixed(t.className); break;
            case NrbfBinaryType::Class:
                lengthPrefixed(t.className);
                // at() throws for an unknown library, and write() does not catch that exception,
                // so declareLibraries() must have run for this type.
                i32(libraryIds_.at(t.library));
                break;
            default: break;
        }
    }

    // A member or element that is written as a record of its own.
    void valueRecord(const NrbfValue& v) {
        switch (v.kind()) {
            case NrbfValue::Kind::Null: u8(rec::kObjectNull); break;
            case NrbfValue::Kind::String: {
                // Adds the text with id 0 if it is new. The entry's key then serves as the
                // string's identity, so equal texts share one id wherever they occur in the graph.
                auto it = stringIds_.try_emplace(v.text(), 0).first;
                bool isNew = false;
                int32_t id = lookup(it->second, Space::String, &it->first, isNew);
                if (!isNew) {
                    u8(rec::kMemberReference);
                    i32(id);
                    break;
                }
                u8(rec::kObjectString);
                i32(id);
                lengthPrefixed(v.text());
                break;
            }
            case NrbfValue::Kind::Primitive:
                // The slot is not declared primitive, so the value has to name its own type: a
                // boxed Int32 of 5 becomes 8, 8, then 05 00 00 00.
                u8(rec::kMemberPrimitiveTyped);
                u8(static_cast<uint8_t>(v.primitiveType()));
                rawPrimitive(v.primitiveType(), v);
                break;
            case NrbfValue::Kind::Ref:
                u8(rec::kMemberReference);
                // Only the id goes here. The node's own record comes later from the queue, so a
                // reference may point forward in the file.
                i32(idOf(v.asRef()));
                break;
        }
    }

    void rawPrimitive(NrbfPrimitive type, const NrbfValue& v) {
        // No conversion takes place: an Int32 value in an Int64 member is an error, as is a null.
        if (!v.isPrimitive() || v.primitiveType() != type)
            throw WriteError("a value of a primitive member or array is not of its type " +
                             std::string(nrbfPrimitiveTypeName(type)));
        if (type == NrbfPrimitive::Decimal) {
            lengthPrefixed(v.text());
        } else if (type == NrbfPrimitive::Char) {
            utf8Char(v.bits());
        } else if (type == NrbfPrimitive::Boolean) {
            u8(v.bits() ? 1 : 0);
        } else {
            // Low byte first, so an Int32 of 258 is 02 01 00 00. Char and Decimal, whose size is
            // 0, have been dealt with above.
            int size = nrbfPrimitiveSize(type);
            for (int b = 0; b < size; ++b) u8(static_cast<uint8_t>(v.bits() >> (8 * b)));
        }
    }

    void utf8Char(uint64_t c) {
        // Surrogate halves fall within 16 bits but have no UTF-8 form of their own, so they are
        // refused.
        if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
            throw WriteError("a Char value is not a single UTF-16 code unit");
        // One, two or three bytes by range: 0x20AC takes the last branch and becomes E2 82 AC.
        if (c < 0x80) {
            u8(static_cast<uint8_t>(c));
        } else if (c < 0x800) {
            u8(static_cast<uint8_t>(0xC0 | (c >> 6)));
            u8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        } else {
            u8(static_cast<uint8_t>(0xE0 | (c >> 12)));
            u8(static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            u8(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }

    void lengthPrefixed(const std::string& s) {
        if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw WriteError("a string is too long");
        uint32_t n = static_cast<uint32_t>(s.size());
        // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC
        // 02. The loop body runs at least once, so an empty string still gets its 00. The length
        // counts bytes, not characters.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    void u8(uint8_t b) { out_.push_back(b); }
    void i32(int32_t v) {
        // Shifting the unsigned form gives the two's complement bytes, so -1 is four FF bytes.
        uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b) out_.push_back(static_cast<uint8_t>(u >> (8 * b)));
    }

    // Held by reference, so the graph must outlive the writer and stay unchanged while it runs.
    const NrbfGraph& graph_;
    std::vector<uint8_t> out_;
    std::vector<int32_t> nodeIds_;
    std::deque<uint32_t> queue_;
    int32_t counter_ = 1;
    Space previousSpace_ = Space::None;
    const void* previousKey_ = nullptr;
    std::unordered_map<std::string, int32_t> stringIds_;
    std::unordered_map<std::string, int32_t> libraryIds_;
    // Class name to the shapes written under it, each with the id of its first object. The
    // pointers lead into the graph.
    std::unordered_map<std::string, std::vector<std::pair<const NrbfClass*, int32_t>>> shapes_;
};

}  // namespace

NrbfWriteResult NrbfWriter::write(const NrbfGraph& graph) {
    NrbfWriteResult result;
    try {
        // The bytes are assigned only when run() returns, so a failure partway leaves them empty
        // and no partial output gets out.
        result.bytes = GraphWriter(graph).run();
    } catch (const WriteError& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return result;
}

}  // namespace sky
