/*
 * Turns a SaveFileData into one binary object graph and back again. Encoding fixes the object ids
 * first, then streams records through Writer in a set order. Decoding takes three steps that must
 * run in order: Reader parses the bytes into a map of objects by id, CheckReferences confirms that
 * referenced ids exist, and Mapper walks from the root to fill the plain data. References may
 * point forward, so they are resolved only after the whole message is read. Faults travel as
 * DecodeError until DecodeSaveFile turns them into false and a message.
 */
#include "core/save/SaveFormat.h"

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <variant>

namespace core {

namespace {

// Record types, binary types and primitive types of the format.
enum Rec : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};
enum BinType : uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4, kObjectArray = 5, kStringArray = 6, kPrimitiveArray = 7 };
enum Prim : uint8_t {
  kBoolean = 1, kByte = 2, kChar = 3, kDecimal = 5, kDouble = 6, kInt16 = 7, kInt32 = 8, kInt64 = 9,
  kSByte = 10, kSingle = 11, kTimeSpan = 12, kDateTime = 13, kUInt16 = 14, kUInt32 = 15, kUInt64 = 16,
};

// Writing

class Writer {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void I32(int32_t v) { Raw(&v, 4); }
  void I64(int64_t v) { Raw(&v, 8); }
  void F32(float v) { Raw(&v, 4); }
  void Raw(const void* p, size_t n) {
    // The format is little-endian, as this machine is.
    auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  // The length goes first, seven bits per byte with the lowest group first; the high bit says that
  // another byte follows. A length of 300 becomes AC 02. The loop runs at least once, so an empty
  // string still writes its 0 byte.
  void Str(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    Raw(s.data(), s.size());
  }
  void Ref(int32_t id) {
    U8(kMemberReference);
    I32(id);
  }
  // Picks the shortest record for a run: one byte for a single null, two bytes up to 255, five
  // beyond that. A run of 0 writes nothing, so ClassArray can call this before each reference
  // without a test.
  void Nulls(int n) {
    if (n <= 0) return;
    if (n == 1) {
      U8(kObjectNull);
    } else if (n < 256) {
      U8(kObjectNullMultiple256);
      U8(static_cast<uint8_t>(n));
    } else {
      U8(kObjectNullMultiple);
      I32(n);
    }
  }
  // An element id of 0 stands for null. Nulls are counted and written as one run just before the
  // next reference: 6, 0, 0, 8 becomes a reference to 6, a run of two, a reference to 8.
  void ClassArray(int32_t id, const std::vector<int32_t>& elementIds) {
    U8(kBinaryArray);
    I32(id);
    U8(0);  // single
    I32(1);  // rank
    // The length counts the null elements too, since a reader fills that many slots from
    // references and runs together.
    I32(static_cast<int32_t>(elementIds.size()));
    U8(kClass);
    Str(save_names::kEntryClass);
    I32(kLibraryId);
    int nulls = 0;
    for (int32_t e : elementIds) {
      if (e == 0) {
        ++nulls;
        continue;
      }
      Nulls(nulls);
      nulls = 0;
      Ref(e);
    }
    // Nulls at the end have no reference after them to flush the run.
    Nulls(nulls);
  }
  // EncodeSaveFile skips 2 when it hands out object ids, so the library shares its id with no
  // object.
  static constexpr int32_t kLibraryId = 2;
};

}  // namespace

std::vector<uint8_t> EncodeSaveFile(const SaveFileData& d) {
  Writer w;
  // These ids stay reserved when the array or the list is absent, so the entries' numbers don't
  // depend on either.
  const int32_t rootId = 1, arrayId = 3, listId = 4, itemsId = 5;
  int32_t next = 6;
  std::vector<int32_t> entryIds(d.entries.size());
  for (auto& id : entryIds) {
    // Entry i gets id 6 + 2i and its json string the id after it: 6 and 7, then 8 and 9. The pair
    // is reserved even when there is no json.
    id = next;
    next += 2;  // the entry and its json string
  }
  auto idsOf = [&](const std::vector<int>& idx) {
    std::vector<int32_t> ids;
    // An index outside the entries, -1 included, becomes id 0 and so a null element.
    for (int i : idx) ids.push_back(i >= 0 && static_cast<size_t>(i) < entryIds.size() ? entryIds[static_cast<size_t>(i)] : 0);
    return ids;
  };

  w.U8(kHeader);
  w.I32(rootId);
  // A header id that Parse reads and ignores; the two numbers after it are the version pair 1 and
  // 0, which it insists on.
  w.I32(-1);
  w.I32(1);
  w.I32(0);
  w.U8(kBinaryLibrary);
  w.I32(Writer::kLibraryId);
  w.Str(save_names::kLibrary);

  // A class record gives the member count, all names, one kind byte per member, the extra type
  // details, the library id and then the values. Names, kinds and values share one member order,
  // so adding a member means changing each of these places.
  w.U8(kClassWithMembersAndTypes);
  w.I32(rootId);
  w.Str(save_names::kRootClass);
  w.I32(6);
  for (const char* n : {"saveObjects", "saveObjectsList", "gameTime", "lastExitTime", "lastFlushTime", "time"}) w.Str(n);
  for (uint8_t t : {kClass, kSystemClass, kPrimitive, kPrimitive, kPrimitive, kPrimitive}) w.U8(t);
  // Details follow in member order for the kinds that need them: a class takes a name and a
  // library id, a system class just a name, a primitive one byte.
  w.Str(save_names::kEntryArray);
  w.I32(Writer::kLibraryId);
  w.Str(save_names::kListClass);
  for (uint8_t p : {kSingle, kDateTime, kSingle, kSingle}) w.U8(p);
  w.I32(Writer::kLibraryId);
  // The reference goes out before the object it names; the array itself follows once the root is
  // complete.
  if (d.array) w.Ref(arrayId);
  else w.U8(kObjectNull);
  if (d.list) w.Ref(listId);
  else w.U8(kObjectNull);
  w.F32(d.gameTime);
  w.I64(d.lastExitTime);
  w.F32(d.lastFlushTime);
  w.F32(d.time);

  if (d.array) w.ClassArray(arrayId, idsOf(*d.array));
  if (d.list) {
    w.U8(kSystemClassWithMembersAndTypes);
    w.I32(listId);
    w.Str(save_names::kListClass);
    w.I32(3);
    for (const char* n : {"_items", "_size", "_version"}) w.Str(n);
    for (uint8_t t : {kClass, kPrimitive, kPrimitive}) w.U8(t);
    w.Str(save_names::kEntryArray);
    w.I32(Writer::kLibraryId);
    w.U8(kInt32);
    w.U8(kInt32);
    // Points ahead to the item array, which is written after the entries.
    w.Ref(itemsId);
    // The count of real items, which can be smaller than the item array's length. Mapper reads no
    // further than this.
    w.I32(static_cast<int32_t>(d.list->size()));
    w.I32(d.listVersion);
  }
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const SaveEntryData& e = d.entries[i];
    // The first entry spells out the class layout and the others point back to it by id, so entry
    // 0 must be written before the rest.
    if (i == 0) {
      w.U8(kClassWithMembersAndTypes);
      w.I32(entryIds[i]);
      w.Str(save_names::kEntryClass);
      w.I32(3);
      for (const char* n : {"hash", "json", "Restored"}) w.Str(n);
      for (uint8_t t : {kPrimitive, kString, kPrimitive}) w.U8(t);
      w.U8(kInt32);
      w.U8(kBoolean);
      w.I32(Writer::kLibraryId);
    } else {
      w.U8(kClassWithId);
      w.I32(entryIds[i]);
      w.I32(entryIds[0]);
    }
    w.I32(e.hash);
    // A missing json is written as null, while an empty one still gets a string record; decoding
    // keeps the two apart.
    if (e.json) {
      w.U8(kBinaryObjectString);
      w.I32(entryIds[i] + 1);
      w.Str(*e.json);
    } else {
      w.U8(kObjectNull);
    }
    w.U8(e.restored ? 1 : 0);
  }
  if (d.list) {
    // A list's item array has room to grow, as the list itself would: doubled from 4.
    std::vector<int32_t> items = idsOf(*d.list);
    // An empty list gets an empty array. Five items give a capacity of 8, so the array ends in a
    // run of three nulls.
    size_t capacity = items.empty() ? 0 : 4;
    while (capacity < items.size()) capacity *= 2;
    items.resize(capacity, 0);
    w.ClassArray(itemsId, items);
  }
  w.U8(kMessageEnd);
  // The buffer is a member of a local object, not a local itself, so without the move it would be
  // copied.
  return std::move(w.out);
}

// Reading

namespace {

// A type of its own lets DecodeSaveFile catch faults in the data without swallowing unrelated
// exceptions.
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One member value or array element. The kind decides which other fields mean something; the rest
// keep their defaults.
struct Value {
  enum Kind { Null, Prim, Ref } kind = Null;
  uint8_t prim = 0;  // for Prim
  int64_t i = 0;     // integers, booleans, chars and dates
  double f = 0;      // floats
  int32_t ref = 0;   // for Ref: an object id (strings and inline objects are objects too)
};

// The primitive code is filled for primitives and primitive arrays, the class name for the two
// class kinds.
struct MemberType {
  uint8_t bin = kObject;
  uint8_t prim = 0;
  std::string className;
};

// A class layout, shared by the objects that refer to it by id. When types are present there is
// one for each member, in the same order.
struct ClassMeta {
  std::string name;
  std::vector<std::string> members;
  std::vector<MemberType> types;  // empty: values come as records
};

// Value i belongs to member i of the layout. The layout is owned by the Reader, so an object must
// not outlive it.
struct ClassObj {
  const ClassMeta* meta;
  std::vector<Value> values;
};
struct ArrayObj {
  std::vector<int32_t> elements;  // object ids, 0 for null
};
struct StringObj {
  std::string value;
};
using Obj = std::variant<ClassObj, ArrayObj, StringObj>;

// Reads the bytes once from front to back. It keeps a pointer to the caller's buffer, which must
// stay alive while parsing.
class Reader {
 public:
  // A five-byte null run can claim a huge number of elements, so array lengths can't be checked
  // against the bytes left. All arrays share this budget instead: a file of 100 bytes may hold
  // 1824 elements in total.
  Reader(const uint8_t* p, size_t n) : p_(p), n_(n), elementBudget_(8 * n + 1024) {}

  void Parse(int32_t& rootId) {
    if (U8() != kHeader) Fail("the file does not start with a serialization header");
    rootId = I32();
    I32();  // header id
    if (I32() != 1 || I32() != 0) Fail("unsupported format version");
    for (;;) {
      uint8_t rec = U8();
      if (rec == kMessageEnd) break;
      ReadRecord(rec, 0, /*topLevel=*/true);
    }
    if (pos_ != n_) Fail("bytes after the end of the message");
  }

  // Null means that no such object was read. The pointer stays valid while the Reader lives,
  // because map nodes don't move.
  const Obj* Find(int32_t id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw DecodeError(what + " (at byte " + std::to_string(pos_) + ")");
  }
  void Need(size_t k) const {
    // The position never passes the size, so the subtraction can't wrap, whereas adding a large k
    // to the position could.
    if (k > n_ - pos_) Fail("the file ends too early");
  }
  size_t Remaining() const { return n_ - pos_; }
  uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  template <class T>
  T Fixed() {
    Need(sizeof(T));
    T v;
    // Copied rather than cast, since values sit at unaligned offsets. The bytes are taken in
    // machine order, matching Writer::Raw.
    std::memcpy(&v, p_ + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  int32_t I32() { return Fixed<int32_t>(); }
  int32_t Count(const char* what) {
    int32_t c = I32();
    if (c < 0) Fail(std::string("negative ") + what);
    return c;
  }
  // Reverses Writer::Str: AC 02 gives 0x2C + (2 << 7) = 300.
  std::string Str() {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = U8();
      // Four bytes already supply 28 bits, so the fifth may add just three, which keeps the length
      // within a positive int32. The mask also covers the high bit, so a sixth byte is refused.
      if (i == 4 && (b & 0xF8)) Fail("a string length is out of range");
      len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
      if (i == 4) Fail("a string length is out of range");
    }
    // Must come before the string is built, so that a false length fails without allocating.
    Need(len);
    std::string s(reinterpret_cast<const char*>(p_ + pos_), len);
    pos_ += len;
    if (!ValidUtf8(s)) Fail("a string is not valid UTF-8");
    return s;
  }
  static bool ValidUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
      auto c = static_cast<unsigned char>(s[i]);
      // The lead byte tells how many continuation bytes follow; 4 marks a byte that can't start a
      // character.
      size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
      // Catches a character cut off by the end of the string. With a two-byte lead in the last
      // position of a string of 2, i is 1 and 1 + 1 >= 2 fails it.
      if (extra == 4 || i + extra >= n + (extra == 0 ? 1 : 0)) return false;
      for (size_t k = 1; k <= extra; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
      i += extra + 1;
    }
    return true;
  }

  // Id 0 is kept free to mean null or no object. Objects are added after their contents are read,
  // so nested ones are registered before the one that holds them.
  void AddObject(int32_t id, Obj o) {
    if (id == 0) Fail("an object id of 0");
    if (!objects_.emplace(id, std::move(o)).second) Fail("object id " + std::to_string(id) + " appears twice");
  }

  // The primitive code is kept with the value, so Mapper can later demand an exact type.
  Value Primitive(uint8_t prim) {
    Value v;
    v.kind = Value::Prim;
    v.prim = prim;
    switch (prim) {
      case kBoolean: {
        uint8_t b = U8();
        if (b > 1) Fail("a boolean that is neither 0 nor 1");
        v.i = b;
        break;
      }
      case kByte: v.i = U8(); break;
      case kSByte: v.i = static_cast<int8_t>(U8()); break;
      case kInt16: v.i = Fixed<int16_t>(); break;
      case kUInt16: v.i = Fixed<uint16_t>(); break;
      case kInt32: v.i = Fixed<int32_t>(); break;
      case kUInt32: v.i = Fixed<uint32_t>(); break;
      case kInt64: case kTimeSpan: case kDateTime: v.i = Fixed<int64_t>(); break;
      // Kept by bit pattern, so values above the int64 maximum show up as negative.
      case kUInt64: v.i = static_cast<int64_t>(Fixed<uint64_t>()); break;
      case kSingle: v.f = Fixed<float>(); break;
      case kDouble: v.f = Fixed<double>(); break;
      case kChar: {
        uint8_t c = U8();
        // The first byte gives the width: E2 shifted right by 4 is 14, so two more bytes are
        // passed over. The value keeps just that first byte.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) Fail("a char that is not UTF-8");
        Need(static_cast<size_t>(extra));
        pos_ += static_cast<size_t>(extra);
        v.i = c;
        break;
      }
      // Stored as text. It is read to move past it and then dropped; no member that Mapper asks
      // for is a decimal.
      case kDecimal: Str(); break;
      default: Fail("unknown primitive type " + std::to_string(prim));
    }
    return v;
  }

  // Reads the details that follow a kind byte, if it has any. Codes outside Prim are refused here,
  // before a value is read with them.
  MemberType TypeInfoFor(uint8_t bin) {
    MemberType t;
    t.bin = bin;
    switch (bin) {
      case kPrimitive:
      case kPrimitiveArray:
        t.prim = U8();
        if (t.prim == 0 || t.prim == 4 || t.prim > 16 || t.prim == 17) Fail("unknown primitive type " + std::to_string(t.prim));
        break;
      case kSystemClass: t.className = Str(); break;
      case kClass:
        t.className = Str();
        RequireLibrary(I32());
        break;
      case kString: case kObject: case kObjectArray: case kStringArray: break;
      default: Fail("unknown member type " + std::to_string(bin));
    }
    return t;
  }

  void RequireLibrary(int32_t id) {
    // This is why the encoder writes the library record straight after the header.
    if (!libraries_.count(id)) Fail("library " + std::to_string(id) + " is used before it is declared");
  }

  // The result stays valid while nested objects add more layouts, because the vector holds
  // pointers and growing it doesn't move the layouts themselves.
  const ClassMeta& ReadClassInfo(bool withTypes, bool system, int32_t& objectId) {
    objectId = I32();
    auto meta = std::make_unique<ClassMeta>();
    meta->name = Str();
    int32_t count = Count("member count");
    // Each name takes at least its length byte, so a larger count can't be true. The test comes
    // before anything is sized by the count.
    if (static_cast<size_t>(count) > Remaining()) Fail("a member count larger than the file");
    for (int32_t i = 0; i < count; ++i) meta->members.push_back(Str());
    if (withTypes) {
      std::vector<uint8_t> bins(static_cast<size_t>(count));
      // All kind bytes come before the first detail, so they are collected in one pass and
      // completed in a second.
      for (auto& b : bins) b = U8();
      for (uint8_t b : bins) meta->types.push_back(TypeInfoFor(b));
    }
    if (!system) RequireLibrary(I32());
    metas_.push_back(std::move(meta));
    // Registered before the values are read, so an object nested inside this one can already use
    // the layout.
    metaById_[objectId] = metas_.back().get();
    return *metas_.back();
  }

  // A member declared primitive is stored as bare bytes; any other, or any member of a class
  // without types, brings its own record byte.
  void ReadClassValues(int32_t id, const ClassMeta& meta, int depth) {
    ClassObj obj{&meta, {}};
    for (size_t i = 0; i < meta.members.size(); ++i) {
      if (!meta.types.empty() && meta.types[i].bin == kPrimitive) obj.values.push_back(Primitive(meta.types[i].prim));
      else obj.values.push_back(ReadValueRecord(depth + 1));
    }
    AddObject(id, std::move(obj));
  }

  // A member or element given as a record: null, a reference, a string, a typed primitive, or
  // an object written in place.
  Value ReadValueRecord(int depth) {
    uint8_t rec = U8();
    // A library may be declared right before the value that needs it, so such records are consumed
    // first.
    while (rec == kBinaryLibrary) {
      ReadRecord(rec, depth, false);
      rec = U8();
    }
    Value v;
    switch (rec) {
      case kObjectNull: return v;
      case kMemberReference:
        v.kind = Value::Ref;
        v.ref = I32();
        if (v.ref == 0) Fail("a reference to object 0");
        // The target may come later in the file, so the id is only noted here for CheckReferences.
        pending_.push_back(v.ref);
        return v;
      case kMemberPrimitiveTyped: return Primitive(U8());
      case kObjectNullMultiple256:
      case kObjectNullMultiple:
        Fail("a run of nulls outside an array");
      default:
        v.kind = Value::Ref;
        v.ref = ReadRecord(rec, depth, false);
        // An id of 0 means that the record defined no object, as with an end marker. AddObject
        // refuses 0, so the two can't be confused.
        if (v.ref == 0) Fail("unexpected record " + std::to_string(rec) + " as a value");
        return v;
    }
  }

  void ReadArrayElements(int32_t id, int32_t length, int depth) {
    if (static_cast<uint64_t>(length) > elementBudget_) Fail("an array longer than the file could hold");
    // Taken off for good, so many small arrays can't add up to more than a single large one could.
    elementBudget_ -= static_cast<uint64_t>(length);
    ArrayObj arr;
    while (static_cast<int32_t>(arr.elements.size()) < length) {
      uint8_t rec = U8();
      if (rec == kObjectNullMultiple256 || rec == kObjectNullMultiple) {
        int64_t n = rec == kObjectNullMultiple256 ? U8() : Count("null run");
        // A run must fit the free slots: with 3 of 4 elements read, a run of 2 fails.
        if (n == 0 || n > length - static_cast<int64_t>(arr.elements.size())) Fail("a run of nulls past the array's end");
        arr.elements.insert(arr.elements.end(), static_cast<size_t>(n), 0);
        continue;
      }
      // ReadValueRecord reads the record byte itself, so it is given back.
      --pos_;
      Value v = ReadValueRecord(depth + 1);
      if (v.kind == Value::Prim) Fail("a primitive in an array of objects");
      arr.elements.push_back(v.kind == Value::Ref ? v.ref : 0);
    }
    AddObject(id, std::move(arr));
  }

  // Reads one record that defines an object or a library; returns the object's id (0 for none).
  int32_t ReadRecord(uint8_t rec, int depth, bool topLevel) {
    // Each object written inside another adds one level of recursion; the limit keeps a deeply
    // nested file from exhausting the stack.
    if (depth > 64) Fail("objects nested too deeply");
    int32_t id = 0;
    switch (rec) {
      case kBinaryLibrary: {
        int32_t lib = I32();
        std::string name = Str();
        if (!libraries_.emplace(lib, name).second) Fail("library " + std::to_string(lib) + " is declared twice");
        return 0;
      }
      case kClassWithMembersAndTypes:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembers:
      case kSystemClassWithMembers: {
        bool types = rec == kClassWithMembersAndTypes || rec == kSystemClassWithMembersAndTypes;
        bool system = rec == kSystemClassWithMembersAndTypes || rec == kSystemClassWithMembers;
        const ClassMeta& meta = ReadClassInfo(types, system, id);
        ReadClassValues(id, meta, depth);
        return id;
      }
      case kClassWithId: {
        id = I32();
        int32_t metaId = I32();
        auto it = metaById_.find(metaId);
        if (it == metaById_.end()) Fail("class metadata " + std::to_string(metaId) + " is unknown");
        // This object's id now leads to the same layout, so later records may name it instead of
        // the first object of the class.
        metaById_[id] = it->second;
        ReadClassValues(id, *it->second, depth);
        return id;
      }
      case kBinaryObjectString: {
        id = I32();
        AddObject(id, StringObj{Str()});
        return id;
      }
      case kBinaryArray: {
        id = I32();
        uint8_t kind = U8();
        int32_t rank = I32();
        if (kind != 0 || rank != 1) Fail("only single-dimension arrays are expected");
        int32_t length = Count("array length");
        // The element type is read mainly to move past it. Primitive elements would be bare bytes,
        // not the records ReadArrayElements expects.
        MemberType t = TypeInfoFor(U8());
        if (t.bin == kPrimitive || t.bin == kPrimitiveArray) Fail("an array of primitives is not part of a save");
        ReadArrayElements(id, length, depth);
        return id;
      }
      case kArraySingleObject:
      case kArraySingleString: {
        id = I32();
        ReadArrayElements(id, Count("array length"), depth);
        return id;
      }
      default:
        // Inside a value the caller reports the 0 itself, with a message that fits the place.
        if (topLevel) Fail("unexpected record type " + std::to_string(rec));
        return 0;
    }
  }

 public:
  // Call after Parse; earlier, a forward reference would look broken.
  void CheckReferences() const {
    for (int32_t r : pending_)
      if (!objects_.count(r)) Fail("a reference to object " + std::to_string(r) + " that is not in the file");
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t pos_ = 0;
  uint64_t elementBudget_;
  std::map<int32_t, Obj> objects_;
  std::map<int32_t, std::string> libraries_;
  // Owns the layouts; the map below and the objects only point to them.
  std::vector<std::unique_ptr<ClassMeta>> metas_;
  std::map<int32_t, const ClassMeta*> metaById_;
  std::vector<int32_t> pending_;
};

// Maps the decoded graph onto the save's records, checking names and kinds.
class Mapper {
 public:
  Mapper(const Reader& r, SaveFileData& out) : r_(r), out_(out) {}

  // Entries are numbered in the order they are first met, the array before the list, so indices
  // can change in a round trip: an array of 2, 0 comes back as 0, 1. Entries that neither one
  // refers to are left out.
  void Map(int32_t rootId) {
    const ClassObj& root = Class(rootId, save_names::kRootClass, "the root");
    int32_t arrayRef = RefOrNull(root, "saveObjects");
    int32_t listRef = RefOrNull(root, "saveObjectsList");
    out_.gameTime = static_cast<float>(Number(root, "gameTime", kSingle));
    out_.lastExitTime = Member(root, "lastExitTime", kDateTime).i;
    out_.lastFlushTime = static_cast<float>(Number(root, "lastFlushTime", kSingle));
    out_.time = static_cast<float>(Number(root, "time", kSingle));
    if (arrayRef) out_.array = Entries(Array(arrayRef, "saveObjects"), SIZE_MAX);
    if (listRef) {
      // No exact name is asked for here; the next line accepts any name that begins with the
      // generic list's.
      const ClassObj& list = Class(listRef, nullptr, "saveObjectsList");
      if (list.meta->name.rfind("System.Collections.Generic.List`1", 0) != 0) Fail("saveObjectsList is not a list");
      int32_t items = RefOrNull(list, "_items");
      int64_t size = Member(list, "_size", kInt32).i;
      out_.listVersion = static_cast<int32_t>(Member(list, "_version", kInt32).i);
      if (!items) Fail("the list has no item array");
      const ArrayObj& arr = Array(items, "the list's items");
      // The sign is tested first, as a negative size would turn huge in the cast. A size of 5 in
      // an array of 8 is fine and leaves the last three unread.
      if (size < 0 || static_cast<size_t>(size) > arr.elements.size()) Fail("the list's size is past its item array");
      out_.list = Entries(arr, static_cast<size_t>(size));
    }
  }

 private:
  [[noreturn]] static void Fail(const std::string& what) { throw DecodeError(what); }

  // An unknown id and an object of another kind fail alike. A null name skips the name check.
  const ClassObj& Class(int32_t id, const char* name, const std::string& what) {
    const Obj* o = r_.Find(id);
    const auto* c = o ? std::get_if<ClassObj>(o) : nullptr;
    if (!c) Fail(what + " is not an object");
    if (name && c->meta->name != name) Fail(what + " is a " + c->meta->name + ", not a " + name);
    return *c;
  }
  const ArrayObj& Array(int32_t id, const std::string& what) {
    const Obj* o = r_.Find(id);
    const auto* a = o ? std::get_if<ArrayObj>(o) : nullptr;
    if (!a) Fail(what + " is not an array");
    return *a;
  }
  // Looks members up by name, so their order in the file doesn't matter. A prim of 0 skips the
  // type check, which RefOrNull uses to accept both nulls and references.
  static const Value& Member(const ClassObj& c, const char* name, uint8_t prim) {
    for (size_t i = 0; i < c.meta->members.size(); ++i)
      if (c.meta->members[i] == name) {
        const Value& v = c.values[i];
        if (prim && (v.kind != Value::Prim || v.prim != prim)) Fail(std::string("member ") + name + " of " + c.meta->name + " has the wrong type");
        return v;
      }
    Fail(std::string("member ") + name + " of " + c.meta->name + " is missing");
  }
  // Suits the two floating-point types only, since the others leave f at 0.
  static double Number(const ClassObj& c, const char* name, uint8_t prim) { return Member(c, name, prim).f; }
  static int32_t RefOrNull(const ClassObj& c, const char* name) {
    const Value& v = Member(c, name, 0);
    if (v.kind == Value::Prim) Fail(std::string("member ") + name + " of " + c.meta->name + " has the wrong type");
    return v.kind == Value::Ref ? v.ref : 0;
  }

  // A null element becomes -1 rather than being dropped, so positions are kept.
  std::vector<int> Entries(const ArrayObj& arr, size_t limit) {
    std::vector<int> idx;
    for (size_t i = 0; i < arr.elements.size() && i < limit; ++i) idx.push_back(arr.elements[i] ? Entry(arr.elements[i]) : -1);
    return idx;
  }

  int Entry(int32_t id) {
    // An object reached from both the array and the list is one entry, so the second visit returns
    // the first index.
    if (auto it = index_.find(id); it != index_.end()) return it->second;
    const ClassObj& c = Class(id, save_names::kEntryClass, "an entry");
    SaveEntryData e;
    e.hash = static_cast<int32_t>(Member(c, "hash", kInt32).i);
    e.restored = Member(c, "Restored", kBoolean).i != 0;
    int32_t json = RefOrNull(c, "json");
    if (json) {
      const Obj* o = r_.Find(json);
      const auto* s = o ? std::get_if<StringObj>(o) : nullptr;
      if (!s) Fail("an entry's json is not a string");
      e.json = s->value;
    }
    out_.entries.push_back(std::move(e));
    int i = static_cast<int>(out_.entries.size()) - 1;
    index_[id] = i;
    return i;
  }

  const Reader& r_;
  SaveFileData& out_;
  std::map<int32_t, int> index_;
};

}  // namespace

// The output is cleared at the start and again on failure, so a caller never sees a half-filled
// save. The error text is set on failure only.
bool DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFileData& out, std::string& error) {
  out = SaveFileData{};
  try {
    Reader reader(bytes, size);
    int32_t root = 0;
    reader.Parse(root);
    reader.CheckReferences();
    Mapper(reader, out).Map(root);
    return true;
  } catch (const DecodeError& e) {
    error = e.what();
  } catch (const std::bad_alloc&) {
    error = "the file asks for more memory than it could hold";
  }
  out = SaveFileData{};
  return false;
}

}  // namespace core
