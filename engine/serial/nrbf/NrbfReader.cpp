/*
 * Turns a byte stream in the binary remoting format into an NrbfGraph or an error text.
 * StreamParser::run checks the header, then reads top-level records up to the message end; objects
 * and arrays read their non-primitive contents through valueRecord, which goes back into
 * objectRecord for nested records. An object's id is entered in entries_ before its contents are
 * read, and references to ids not yet seen wait in fixups_ until the message end. A single
 * position moves through the input, while running totals of values and string bytes are charged
 * against the limits.
 */
#include "engine/serial/nrbf/NrbfReader.h"

#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/serial/nrbf/NrbfRecord.h"

namespace sky {

namespace {

namespace rec = nrbf_record;

// Carries a parse failure from any depth of the recursion straight to NrbfReader::read, so the
// parsing methods need no error returns.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a value record gave: a value, a reference still to resolve, or a run of nulls.
struct Item {
    // Stays null for a forward reference, so the slot holds null until resolveReferences fills it.
    NrbfValue value;
    // Zero can stand for "none" because neither a definition nor a reference may use id 0.
    int32_t forwardId = 0;   // nonzero: a reference to an object not read yet
    uint32_t nullRun = 0;    // nonzero: this many null elements
};

// Parses one stream per instance, since run() moves the graph out and leaves the position and
// tables at their final state. It holds a view of the bytes and a reference to the limits, so both
// must outlive it.
class StreamParser {
public:
    StreamParser(std::span<const uint8_t> bytes, const NrbfReadLimits& limits)
        : data_(bytes), limits_(limits) {}

    NrbfGraph run() {
        if (data_.size() > limits_.maxInputBytes)
            fail("the stream is " + std::to_string(data_.size()) + " bytes, more than the limit");
        if (u8() != rec::kHeader) fail("the stream does not start with a header record");
        // The root is known only by id here; its record comes later, so the lookup waits until
        // everything has been read.
        const int32_t rootId = i32();
        i32();  // header id
        const int32_t major = i32();
        const int32_t minor = i32();
        if (major != 1 || minor != 0)
            fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

        for (;;) {
            // Without this test u8() would still stop the loop, but with a plain truncation
            // message.
            if (remaining() == 0) fail("the stream ends before its message end record");
            const uint8_t type = u8();
            if (type == rec::kMessageEnd) break;
            if (type == rec::kBinaryLibrary) {
                library();
                continue;
            }
            // Nulls, references and lone primitives have meaning only inside an object or array,
            // so they are refused here.
            if (!isObjectRecord(type))
                fail("record type " + std::to_string(type) + " cannot stand at the top level");
            // The returned value can be dropped: the object is already registered under its id,
            // which is how the root and the references find it.
            objectRecord(type, 0);
        }
        if (remaining() != 0) fail("data follows the message end record");

        // Must wait for the message end, because an id may be defined as late as the last record.
        resolveReferences();
        auto root = entries_.find(rootId);
        if (root == entries_.end())
            fail("the header names root object " + std::to_string(rootId) + ", which is missing");
        graph_.setRoot(valueOf(root->second));
        return std::move(graph_);
    }

private:
    // Tells where a defined id lives. Strings have no graph node, so their index counts in
    // strings_ instead.
    struct Entry {
        bool isString = false;
        uint32_t index = 0;  // node index or string index
    };
    // A slot waiting for an object that had not been read when the reference was met. Node and
    // slot are kept as indexes because the storage behind them moves while reading goes on.
    struct Fixup {
        uint32_t node;
        uint32_t slot;
        int32_t id;
        size_t offset;
    };

    // The position reported is where reading stands, usually just past the bad field: a wrong
    // first byte is reported as byte 1.
    [[noreturn]] void fail(const std::string& what) const {
        throw ReadError("byte " + std::to_string(pos_) + ": " + what);
    }

    // Relies on the numeric order of the record constants. A type let through here also needs a
    // case in objectRecord.
    static bool isObjectRecord(uint8_t type) {
        return (type >= rec::kClassWithId && type <= rec::kBinaryArray) ||
               (type >= rec::kArraySinglePrimitive && type <= rec::kArraySingleString);
    }

    // ---- bytes

    size_t remaining() const { return data_.size() - pos_; }

    // Compares with what is left instead of adding n to pos_, so a huge n cannot overflow the sum.
    void need(size_t n) const {
        if (n > remaining()) fail("truncated: " + std::to_string(n) + " bytes needed, " +
                                  std::to_string(remaining()) + " left");
    }

    uint8_t u8() {
        need(1);
        return data_[pos_++];
    }

    // Takes the lowest byte first, so 2C 01 00 00 gives 0x12C, or 300. A size above 8 would shift
    // past the 64-bit result.
    uint64_t littleEndian(int size) {
        need(static_cast<size_t>(size));
        uint64_t v = 0;
        for (int b = 0; b < size; ++b) v |= static_cast<uint64_t>(data_[pos_ + b]) << (8 * b);
        pos_ += static_cast<size_t>(size);
        return v;
    }

    // Narrows through the unsigned type, so FF FF FF FF becomes -1.
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(littleEndian(4))); }

    int32_t count(const char* what) {
        int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what + " " + std::to_string(n));
        return n;
    }

    // The length comes in groups of seven bits, lowest first, with the high bit set while more
    // follow: AC 02 gives 44 + (2 << 7) = 300.
    std::string lengthPrefixed() {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const uint8_t b = u8();
            // A fifth byte may add only three bits, which keeps the length below 2^31. The mask
            // includes the continuation bit, so there is never a sixth byte.
            if (shift == 28 && (b & 0xF8)) fail("string length is out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Both the input and the limit are checked before the string is built, so a false length
        // allocates nothing.
        if (length > remaining())
            fail("string of " + std::to_string(length) + " bytes runs past the end");
        chargeString(length);
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    void chargeString(size_t bytes) {
        // The total never passes the limit, so this subtraction cannot wrap, whereas adding bytes
        // to the total might.
        if (bytes > limits_.maxStringBytes - stringBytes_) fail("strings exceed the size limit");
        stringBytes_ += bytes;
    }

    void chargeValues(uint64_t n) {
        if (n > limits_.maxValues - values_)
            fail(std::to_string(n) + " more values exceed the limit of " +
                 std::to_string(limits_.maxValues));
        values_ += static_cast<size_t>(n);
    }

    // ---- ids

    void defineId(int32_t id, Entry entry) {
        // Id 0 is refused because Item uses it to mean that no forward reference is pending.
        if (id == 0) fail("object id 0");
        if (!entries_.emplace(id, entry).second) fail("object id " + std::to_string(id) + " is defined twice");
    }

    // References to objects and arrays share one node, but a reference to a string copies its
    // text. Each copy is charged: a 1000-byte string referenced 50 times costs 50,000 bytes on top
    // of the first reading.
    NrbfValue valueOf(const Entry& e) {
        if (!e.isString) return NrbfValue::ref(NrbfRef{e.index});
        chargeString(strings_[e.index].size());
        return NrbfValue::string(strings_[e.index]);
    }

    void resolveReferences() {
        for (const Fixup& f : fixups_) {
            auto it = entries_.find(f.id);
            if (it == entries_.end()) {
                // Reading has already reached the end by now, so the position goes back to the
                // reference to make the error point there.
                pos_ = f.offset;
                fail("reference to object " + std::to_string(f.id) + ", which the stream never defines");
            }
            // The slot exists because object() and array() have stored their complete value
            // vectors by the time the message ends.
            graph_.node(NrbfRef{f.node}).values[f.slot] = valueOf(it->second);
        }
    }

    // ---- records

    void library() {
        const int32_t id = i32();
        std::string name = lengthPrefixed();
        if (!libraries_.emplace(id, std::move(name)).second)
            fail("library id " + std::to_string(id) + " is defined twice");
    }

    // A library record must come before the first class or member type that uses it; unlike object
    // references, library ids are not resolved later.
    const std::string& libraryName(int32_t id) {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) fail("library " + std::to_string(id) + " is used before it is defined");
        return it->second;
    }

    NrbfPrimitive primitiveCode() {
        const uint8_t code = u8();
        // The code is checked before the cast, so later switches see only known primitives.
        if (!nrbfIsKnownPrimitive(code)) fail("unknown primitive type " + std::to_string(code));
        return static_cast<NrbfPrimitive>(code);
    }

    NrbfType typeInfo(uint8_t binaryType) {
        switch (binaryType) {
            case 0: return NrbfType::primitiveType(primitiveCode());
            case 1: return NrbfType::string();
            case 2: return NrbfType::object();
            case 3: return NrbfType::systemClass(lengthPrefixed());
            case 4: {
                // The name is read in its own statement because the evaluation order of call
                // arguments is unspecified, and the name must be consumed before the library id.
                std::string name = lengthPrefixed();
                return NrbfType::userClass(std::move(name), libraryName(i32()));
            }
            case 5: return NrbfType::objectArray();
            case 6: return NrbfType::stringArray();
            case 7: return NrbfType::primitiveArray(primitiveCode());
        }
        fail("unknown member type " + std::to_string(binaryType));
    }

    // Reads one object, array or string record (the type byte already read) and returns
    // the value that refers to it.
    NrbfValue objectRecord(uint8_t type, size_t depth) {
        // Bounds the recursion and so the call stack. With a limit of 64, a record 64 levels below
        // a top-level one is read and the next level fails.
        if (depth > limits_.maxDepth) fail("objects are nested too deeply");
        switch (type) {
            case rec::kObjectString: {
                const int32_t id = i32();
                std::string text = lengthPrefixed();
                // The index is taken before the push, so it names the slot the text is about to
                // fill. That copy serves later references, while the other goes to the caller.
                defineId(id, Entry{true, static_cast<uint32_t>(strings_.size())});
                strings_.push_back(text);
                return NrbfValue::string(std::move(text));
            }
            case rec::kClassWithId: {
                const int32_t id = i32();
                const int32_t metadataId = i32();
                auto it = classes_.find(metadataId);
                if (it == classes_.end())
                    fail("object " + std::to_string(id) + " reuses the class of " +
                         std::to_string(metadataId) + ", which is not a class record read before");
                // Nested records may add classes while this object is read. The reference to the
                // shared pointer survives that, since unordered_map keeps its elements in place
                // when it grows.
                return object(id, it->second, true, depth);
            }
            case rec::kSystemClassWithMembers:
            case rec::kClassWithMembers:
            case rec::kSystemClassWithMembersAndTypes:
            case rec::kClassWithMembersAndTypes: return classRecord(type, depth);
            case rec::kBinaryArray: return binaryArray(depth);
            case rec::kArraySinglePrimitive: {
                const int32_t id = i32();
                const int32_t length = count("array length");
                const NrbfPrimitive p = primitiveCode();
                return array(id, NrbfType::primitiveType(p), NrbfArrayShape::Single, {length}, {}, depth);
            }
            case rec::kArraySingleObject:
            case rec::kArraySingleString: {
                const int32_t id = i32();
                const int32_t length = count("array length");
                NrbfType t = type == rec::kArraySingleString ? NrbfType::string() : NrbfType::object();
                return array(id, std::move(t), NrbfArrayShape::Single, {length}, {}, depth);
            }
        }
        fail("record type " + std::to_string(type) + " is not an object");
    }

    NrbfValue classRecord(uint8_t type, size_t depth) {
        auto cls = std::make_shared<NrbfClass>();
        const int32_t id = i32();
        cls->name = lengthPrefixed();
        const int32_t members = count("member count");
        // Each member takes at least a one-byte name, so the count is bounded by the input.
        if (static_cast<size_t>(members) > remaining()) fail("member count runs past the end");
        cls->memberNames.reserve(static_cast<size_t>(members));
        for (int32_t i = 0; i < members; ++i) cls->memberNames.push_back(lengthPrefixed());

        const bool typed = type == rec::kSystemClassWithMembersAndTypes ||
                           type == rec::kClassWithMembersAndTypes;
        if (typed) {
            need(static_cast<size_t>(members));
            // All the type codes come first, followed by the extra details of the types that have
            // any. The codes are therefore copied out before typeInfo starts reading those
            // details.
            std::vector<uint8_t> binaryTypes(data_.begin() + pos_, data_.begin() + pos_ + members);
            pos_ += static_cast<size_t>(members);
            for (uint8_t b : binaryTypes) cls->memberTypes.push_back(typeInfo(b));
        } else {
            // Without type information each member is read as a record of its own, which is what
            // the object type makes object() do.
            cls->memberTypes.assign(static_cast<size_t>(members), NrbfType::object());
        }
        if (type == rec::kClassWithMembers || type == rec::kClassWithMembersAndTypes) {
            cls->library = libraryName(i32());
            // An empty library name marks a system class, so accepting one here would make
            // isSystem() answer wrongly for this class.
            if (cls->library.empty()) fail("class " + cls->name + " names a library without a name");
        }
        std::shared_ptr<const NrbfClass> shared = std::move(cls);
        return object(id, shared, false, depth);
    }

    NrbfValue object(int32_t id, const std::shared_ptr<const NrbfClass>& cls, bool reused, size_t depth) {
        // The node is added empty and its id defined before any member is read, so a member that
        // points back at this object, directly or through a nested one, finds it.
        const NrbfRef ref = graph_.addObject(cls, {});
        defineId(id, Entry{false, ref.index});
        // The class is filed under the id of the object that spelled it out. Later records must
        // name that id, not the id of another object that reused the class.
        if (!reused) classes_.emplace(id, cls);

        const size_t members = cls->memberNames.size();
        // Charged before anything is allocated, because a record that reuses a class can claim
        // many members in a few bytes.
        chargeValues(members);
        std::vector<NrbfValue> values;
        values.reserve(std::min(members, remaining()));
        for (size_t i = 0; i < members; ++i) {
            const NrbfType& t = cls->memberTypes[i];
            // Members declared primitive are stored as bare bytes without a record type, so going
            // through valueRecord would misread them.
            if (t.binaryType == NrbfBinaryType::Primitive) {
                values.push_back(rawPrimitive(t.primitive));
                continue;
            }
            Item item = valueRecord(depth);
            if (item.nullRun) fail("a run of nulls stands for a class member");
            // The slot number is the member's index, and the null pushed below holds the place
            // until the reference is resolved.
            if (item.forwardId) fixups_.push_back({ref.index, static_cast<uint32_t>(i), item.forwardId, pos_});
            values.push_back(std::move(item.value));
        }
        // Values gather in a local vector because nested records add nodes, which can move the
        // node storage. Only the index in ref stays good across those reads.
        graph_.node(ref).values = std::move(values);
        return NrbfValue::ref(ref);
    }

    NrbfValue binaryArray(size_t depth) {
        const int32_t id = i32();
        const uint8_t shapeCode = u8();
        if (shapeCode > 5) fail("unknown array shape " + std::to_string(shapeCode));
        const auto shape = static_cast<NrbfArrayShape>(shapeCode);
        const int32_t rank = count("array rank");
        const bool rectangular = shape == NrbfArrayShape::Rectangular || shape == NrbfArrayShape::RectangularOffset;
        // Only the rectangular shapes may have more than one dimension; a jagged array is a single
        // dimension whose elements are arrays.
        if (rank < 1 || rank > 32 || (!rectangular && rank != 1))
            fail("array rank " + std::to_string(rank) + " does not fit its shape");
        std::vector<int32_t> lengths;
        for (int32_t i = 0; i < rank; ++i) lengths.push_back(count("array length"));
        std::vector<int32_t> lowerBounds;
        // Lower bounds are present in the stream only for the offset shapes. Reading them for the
        // others would swallow the element type.
        if (shape == NrbfArrayShape::SingleOffset || shape == NrbfArrayShape::JaggedOffset ||
            shape == NrbfArrayShape::RectangularOffset)
            for (int32_t i = 0; i < rank; ++i) lowerBounds.push_back(i32());
        NrbfType elementType = typeInfo(u8());
        return array(id, std::move(elementType), shape, std::move(lengths), std::move(lowerBounds), depth);
    }

    NrbfValue array(int32_t id, NrbfType elementType, NrbfArrayShape shape, std::vector<int32_t> lengths,
                    std::vector<int32_t> lowerBounds, size_t depth) {
        // Lengths of 3 and 4 give 12 elements. The product stops growing once it passes the limit,
        // and chargeValues then refuses it.
        uint64_t total = 1;
        for (int32_t n : lengths) {
            total *= static_cast<uint64_t>(n);
            if (total > limits_.maxValues) break;
        }
        chargeValues(total);
        const bool primitive = elementType.binaryType == NrbfBinaryType::Primitive;
        if (primitive) {
            // Fixed-size elements must all be there; variable-size ones take a byte at least.
            const int size = std::max(1, nrbfPrimitiveSize(elementType.primitive));
            // Dividing avoids an overflowing product: ten Int32 values with 36 bytes left fail, as
            // 36 / 4 is 9.
            if (total > remaining() / static_cast<size_t>(size)) fail("primitive array runs past the end");
        }

        NrbfNode node;
        node.kind = NrbfNode::Kind::Array;
        node.elementType = std::move(elementType);
        node.shape = shape;
        node.lengths = std::move(lengths);
        node.lowerBounds = std::move(lowerBounds);
        const NrbfRef ref = graph_.addNode(std::move(node));
        // Defined before the elements are read, so an array can contain itself.
        defineId(id, Entry{false, ref.index});

        std::vector<NrbfValue> values;
        // A run of nulls can cover many elements in a few bytes, so total may exceed the bytes
        // left. The reservation follows the input, not the claimed length.
        values.reserve(static_cast<size_t>(std::min<uint64_t>(total, remaining())));
        // Read back from the node because elementType has been moved into it, and copied because
        // nested records may move the node.
        const NrbfPrimitive p = graph_.node(ref).elementType.primitive;
        while (values.size() < total) {
            if (primitive) {
                values.push_back(rawPrimitive(p));
                continue;
            }
            Item item = valueRecord(depth);
            if (item.nullRun) {
                // In an array of 5 with 2 elements read, a run of 3 completes it and a run of 4 is
                // refused.
                if (item.nullRun > total - values.size()) fail("a run of nulls runs past the array's end");
                values.resize(values.size() + item.nullRun);
                continue;
            }
            // Recorded before the push, while the vector's size is still this element's index.
            if (item.forwardId)
                fixups_.push_back({ref.index, static_cast<uint32_t>(values.size()), item.forwardId, pos_});
            values.push_back(std::move(item.value));
        }
        graph_.node(ref).values = std::move(values);
        return NrbfValue::ref(ref);
    }

    // A member or element written as a record of its own.
    Item valueRecord(size_t depth) {
        for (;;) {
            const uint8_t type = u8();
            Item item;
            switch (type) {
                // A library record may stand just ahead of the value that needs it. It gives no
                // value itself, so the loop goes on to the next record.
                case rec::kBinaryLibrary: library(); continue;
                case rec::kObjectNull: return item;
                case rec::kObjectNullMultiple256:
                    item.nullRun = u8();
                    if (item.nullRun == 0) fail("an empty run of nulls");
                    return item;
                case rec::kObjectNullMultiple: {
                    const int32_t n = count("null count");
                    if (n == 0) fail("an empty run of nulls");
                    item.nullRun = static_cast<uint32_t>(n);
                    return item;
                }
                case rec::kMemberReference: {
                    const int32_t id = i32();
                    auto it = entries_.find(id);
                    // An enclosing object still being read already has its entry, so a reference
                    // back to it resolves at once and needs no fixup.
                    if (it != entries_.end())
                        item.value = valueOf(it->second);
                    else if (id == 0)
                        fail("reference to object id 0");
                    else
                        item.forwardId = id;
                    return item;
                }
                case rec::kMemberPrimitiveTyped: item.value = rawPrimitive(primitiveCode()); return item;
                default:
                    if (!isObjectRecord(type))
                        fail("record type " + std::to_string(type) + " cannot stand for a value");
                    // Nesting grows only here, so the depth counts records inside records, not
                    // references between them.
                    item.value = objectRecord(type, depth + 1);
                    return item;
            }
        }
    }

    NrbfValue rawPrimitive(NrbfPrimitive p) {
        switch (p) {
            case NrbfPrimitive::Boolean: return NrbfValue::boolean(u8() != 0);
            case NrbfPrimitive::Char: return NrbfValue::primitive(p, utf8Char());
            // Decimals are stored as text, so they count towards the string limit.
            case NrbfPrimitive::Decimal: return NrbfValue::decimal(lengthPrefixed());
            default: return NrbfValue::primitive(p, littleEndian(nrbfPrimitiveSize(p)));
        }
    }

    // One UTF-16 code unit, stored as UTF-8 of one to three bytes.
    uint64_t utf8Char() {
        // The lead byte tells the length. For E2 82 AC it leaves 2 and asks for two more bytes;
        // adding six bits from each gives 0x82, then 0x20AC.
        const uint8_t lead = u8();
        if (lead < 0x80) return lead;
        int extra = 0;
        uint32_t c = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
        } else {
            fail("a Char is not valid UTF-8 of one code unit");
        }
        for (int i = 0; i < extra; ++i) {
            const uint8_t b = u8();
            if ((b & 0xC0) != 0x80) fail("a Char is not valid UTF-8");
            c = (c << 6) | (b & 0x3F);
        }
        // Refuses longer forms than needed, such as C1 81 for 0x41, and the surrogate range, which
        // has no UTF-8 form of its own.
        if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (c >= 0xD800 && c <= 0xDFFF))
            fail("a Char is not valid UTF-8 of one code unit");
        return c;
    }

    std::span<const uint8_t> data_;
    const NrbfReadLimits& limits_;
    size_t pos_ = 0;
    size_t values_ = 0;
    size_t stringBytes_ = 0;
    NrbfGraph graph_;
    std::unordered_map<int32_t, Entry> entries_;
    std::vector<std::string> strings_;
    std::unordered_map<int32_t, std::string> libraries_;
    // Keyed by the object id of the record that described the class.
    std::unordered_map<int32_t, std::shared_ptr<const NrbfClass>> classes_;
    std::vector<Fixup> fixups_;
};

}  // namespace

NrbfReadResult NrbfReader::read(std::span<const uint8_t> bytes, const NrbfReadLimits& limits) {
    NrbfReadResult result;
    try {
        // If parsing throws, the partly built graph goes away with the parser and result.graph
        // stays empty, so the result tests as false.
        result.graph = StreamParser(bytes, limits).run();
    } catch (const ReadError& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        // Memory can run out even within the limits, and that too is reported as an error instead
        // of reaching the caller as an exception.
        result.error = "out of memory while reading the stream";
    }
    return result;
}

}  // namespace sky
