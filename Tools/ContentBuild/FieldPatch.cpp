#include "Tools/ContentBuild/FieldPatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/SerializationCaching/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/SerializationCaching/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFunctions/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

using nlohmann::json;

namespace ContentBuild
{
namespace
{
    struct EnumField
    {
        const char* className;
        const char* field;
        int maximum;
    };
    // The engine enums the description sets, with their highest value.
    const EnumField kEnumFields[] = {
        {"Rigidbody2D", "m_CollisionDetection", 1},
        {"Rigidbody2D", "m_Interpolate", 2},
        {"Rigidbody2D", "m_SleepingMode", 2},
        {"Camera", "m_ClearFlags", 4},
        {"Light", "m_Type", 3},
        {"Light", "m_Shadows.m_Type", 2},
        {"Canvas", "m_RenderMode", 2},
    };


    const size_t kBlockSize = 4096;

    // The stream's bytes: what the object's transfer wrote.
    std::vector<uint8_t> WriteObject(Object& object)
    {
        BlockMemoryCacheWriter back(kMemDefault);
        StreamedBinaryWrite<false> writer;
        writer.Init(0, BuildTargetSelection()).InitWrite(back);
        object.VirtualRedirectTransfer(writer);
        writer.GetCachedWriter().CompleteWriting();
        std::vector<uint8_t> bytes(back.GetFileLength());
        MemoryCacherReadBlocks reader(back.GetBlocks(), back.GetFileLength(), back.GetCacheSize());
        ReadFileCache(reader, bytes.data(), 0, bytes.size());
        return bytes;
    }

    // Reads bytes into the object through its transfer; true when the read ended where the bytes do.
    bool ReadObject(Object& object, std::vector<uint8_t> bytes)
    {
        const size_t length = bytes.size();
        bytes.resize((length / kBlockSize + 1) * kBlockSize);
        std::vector<uint8_t*> blocks;
        for (size_t i = 0; i < bytes.size(); i += kBlockSize)
            blocks.push_back(bytes.data() + i);
        MemoryCacherReadBlocks back(blocks.data(), length, (int)kBlockSize);
        StreamedBinaryRead<false> reader;
        reader.Init(0).InitRead(back, 0, length);
        object.VirtualRedirectTransfer(reader);
        return reader.GetCachedReader().End() == length;
    }

    class Patcher
    {
    public:
        Patcher(const TypeTreeIndex& index, const std::vector<uint8_t>& old, const std::string& className, const ReferenceResolver& resolve)
            : m_Nodes(index.nodes), m_Old(old), m_Class(className), m_Resolve(resolve)
        {
        }

        // Rewrites the node at the old position pos (or, without old data,
        // from zeros) with value (null: keep). False with m_Error set.
        bool Node(uint32_t node, const json* value, const size_t* pos, size_t& next, const std::string& path)
        {
            const TypeTreeIndex::Node& n = m_Nodes[node];
            bool ok;
            if (value == nullptr && pos != nullptr && n.stepsBySize)
            {
                next = *pos + (size_t)n.byteSize;
                if (next > m_Old.size())
                    return Fail(path, "the written data ends early");
                m_Out.insert(m_Out.end(), m_Old.begin() + (ptrdiff_t)*pos, m_Old.begin() + (ptrdiff_t)next);
                ok = true;
            }
            else if (n.isArray)
                ok = Array(node, value, pos, next, path);
            else if (n.firstChild == TypeTreeIndex::kNone)
                ok = Basic(node, value, pos, next, path);
            else if (IsReference(n))
                ok = Reference(node, value, pos, next, path);
            else if (std::strcmp(n.type, "string") == 0 && value != nullptr)
            {
                if (!value->is_string())
                    return Fail(path, "wrong type: expected a text");
                const std::string& text = value->get_ref<const std::string&>();
                json chars = json::array();
                for (char c : text)
                    chars.push_back((int)(signed char)c);
                size_t inner = 0;
                ok = Node(n.firstChild, &chars, pos, inner, path);
                next = inner;
            }
            else if (IsColorWord(n) && value != nullptr && value->is_array())
                ok = ColorWord(node, *value, pos, next, path);
            else if (IsWrappedArray(n) && value != nullptr)
            {
                size_t inner = 0;
                ok = Node(n.firstChild, value, pos, inner, path);
                next = inner;
            }
            else
                ok = Structure(node, value, pos, next, path);
            if (!ok)
                return false;
            if (n.aligns)
            {
                while (m_Out.size() % 4 != 0)
                    m_Out.push_back(0);
                if (pos != nullptr)
                    next = (next + 3) & ~(size_t)3;
            }
            return true;
        }

        std::vector<uint8_t> m_Out;
        PatchError m_Error;

    private:
        static bool IsReference(const TypeTreeIndex::Node& n) { return std::strncmp(n.type, "PPtr<", 5) == 0; }
        bool IsWrappedArray(const TypeTreeIndex::Node& n) const
        {
            return n.firstChild != TypeTreeIndex::kNone && m_Nodes[n.firstChild].isArray && m_Nodes[n.firstChild].next == TypeTreeIndex::kNone;
        }

        // A 32-bit colour, stored as its four bytes in one "rgba" word.
        bool IsColorWord(const TypeTreeIndex::Node& n) const
        {
            return std::strcmp(n.type, "ColorRGBA") == 0 && n.firstChild != TypeTreeIndex::kNone && std::strcmp(m_Nodes[n.firstChild].name, "rgba") == 0 &&
                   m_Nodes[n.firstChild].next == TypeTreeIndex::kNone;
        }

        // [r, g, b, a], each 0 to 1, into the word's bytes in that order.
        bool ColorWord(uint32_t node, const json& value, const size_t* pos, size_t& next, const std::string& path)
        {
            if (value.size() != 4)
                return Fail(path, "wrong type: expected [r, g, b, a]");
            for (const json& channel : value)
            {
                if (!channel.is_number() || channel.get<double>() < 0.0 || channel.get<double>() > 1.0)
                    return Fail(path, "wrong type: colour channels are numbers from 0 to 1");
                m_Out.push_back((uint8_t)std::lround(channel.get<double>() * 255.0));
            }
            next = pos != nullptr ? *pos + (size_t)m_Nodes[node].byteSize : 0;
            return true;
        }

        bool Fail(const std::string& path, const std::string& message)
        {
            m_Error.field = path;
            m_Error.message = message;
            return false;
        }

        bool Structure(uint32_t node, const json* value, const size_t* pos, size_t& next, const std::string& path)
        {
            const TypeTreeIndex::Node& n = m_Nodes[node];
            if (value != nullptr && !value->is_object() && !value->is_array())
                return Fail(path, std::string("wrong type: expected the fields of ") + n.type);
            std::vector<uint32_t> children;
            for (uint32_t child = n.firstChild; child != TypeTreeIndex::kNone; child = m_Nodes[child].next)
                children.push_back(child);
            if (value != nullptr && value->is_array() && value->size() != children.size())
                return Fail(path, std::string("wrong type: ") + n.type + " has " + std::to_string(children.size()) + " fields, given " +
                                      std::to_string(value->size()));
            if (value != nullptr && value->is_object())
                for (auto it = value->begin(); it != value->end(); ++it)
                {
                    bool known = false;
                    for (uint32_t child : children)
                        known = known || it.key() == m_Nodes[child].name;
                    if (!known)
                        return Fail(Join(path, it.key()), std::string("unknown field of ") + n.type);
                }
            size_t cursor = pos != nullptr ? *pos : 0;
            for (size_t i = 0; i < children.size(); ++i)
            {
                const TypeTreeIndex::Node& child = m_Nodes[children[i]];
                const json* given = nullptr;
                if (value != nullptr && value->is_array())
                    given = &(*value)[i];
                else if (value != nullptr && value->contains(child.name))
                    given = &(*value)[child.name];
                size_t after = 0;
                if (!Node(children[i], given, pos != nullptr ? &cursor : nullptr, after, Join(path, child.name)))
                    return false;
                cursor = after;
            }
            next = cursor;
            return true;
        }

        bool Array(uint32_t node, const json* value, const size_t* pos, size_t& next, const std::string& path)
        {
            const TypeTreeIndex::Node& n = m_Nodes[node];
            if (value != nullptr && !value->is_array())
                return Fail(path, "wrong type: expected an array");
            int32_t oldCount = 0;
            size_t cursor = 0;
            if (pos != nullptr)
            {
                if (*pos + 4 > m_Old.size())
                    return Fail(path, "the written data ends early");
                std::memcpy(&oldCount, m_Old.data() + *pos, 4);
                cursor = *pos + 4;
            }
            const int32_t count = value != nullptr ? (int32_t)value->size() : oldCount;
            Put(count);
            const uint32_t element = n.element;
            if (element == TypeTreeIndex::kNone)
                return Fail(path, "an array without elements in the stored layout");
            // Kept whole (a texture's pixels among them): one copy, not one step per element.
            const TypeTreeIndex::Node& e = m_Nodes[element];
            if (value == nullptr && pos != nullptr && e.stepsBySize && !e.aligns && e.byteSize > 0)
            {
                const uint64_t bytes = (uint64_t)std::max(oldCount, 0) * (uint64_t)e.byteSize;
                if (cursor + bytes > m_Old.size())
                    return Fail(path, "the written data ends early");
                m_Out.insert(m_Out.end(), m_Old.begin() + (ptrdiff_t)cursor, m_Old.begin() + (ptrdiff_t)(cursor + bytes));
                next = cursor + (size_t)bytes;
                return true;
            }
            for (int32_t i = 0; i < std::max(count, oldCount); ++i)
            {
                const bool hasOld = pos != nullptr && i < oldCount;
                const json* given = value != nullptr && i < count ? &(*value)[(size_t)i] : nullptr;
                if (i >= count)
                {
                    // Step over the old elements that are dropped.
                    const size_t mark = m_Out.size();
                    size_t after = 0;
                    if (!Node(element, nullptr, &cursor, after, path))
                        return false;
                    m_Out.resize(mark);
                    cursor = after;
                    continue;
                }
                size_t after = 0;
                if (!Node(element, given, hasOld ? &cursor : nullptr, after, path + "[" + std::to_string(i) + "]"))
                    return false;
                if (hasOld)
                    cursor = after;
            }
            next = cursor;
            return true;
        }

        bool Reference(uint32_t node, const json* value, const size_t* pos, size_t& next, const std::string& path)
        {
            const TypeTreeIndex::Node& n = m_Nodes[node];
            if (value == nullptr)
                return Structure(node, nullptr, pos, next, path);
            std::string type = n.type + 5;
            if (!type.empty() && type.back() == '>')
                type.pop_back();
            if (!type.empty() && type.front() == '$')
                type.erase(0, 1);
            int instanceID = 0;
            if (!value->is_null())
            {
                std::string message;
                if (!m_Resolve(*value, type, instanceID, message))
                    return Fail(path, message);
            }
            Put((int32_t)instanceID);
            Put((int64_t)0);
            next = pos != nullptr ? *pos + 12 : 0;
            if (pos != nullptr && n.byteSize > 0)
                next = *pos + (size_t)n.byteSize;
            return true;
        }

        bool Basic(uint32_t node, const json* value, const size_t* pos, size_t& next, const std::string& path)
        {
            const TypeTreeIndex::Node& n = m_Nodes[node];
            const size_t size = n.byteSize > 0 ? (size_t)n.byteSize : 0;
            next = pos != nullptr ? *pos + size : 0;
            if (value == nullptr)
            {
                if (pos != nullptr)
                {
                    if (next > m_Old.size())
                        return Fail(path, "the written data ends early");
                    m_Out.insert(m_Out.end(), m_Old.begin() + (ptrdiff_t)*pos, m_Old.begin() + (ptrdiff_t)next);
                }
                else
                    m_Out.insert(m_Out.end(), size, 0);
                return true;
            }
            const std::string type = n.type;
            if (type == "float" || type == "double")
            {
                if (!value->is_number())
                    return Fail(path, "wrong type: expected a number");
                const double number = value->get<double>();
                if (type == "float")
                    Put((float)number);
                else
                    Put(number);
                return true;
            }
            if (type == "bool")
            {
                if (!value->is_boolean())
                    return Fail(path, "wrong type: expected true or false");
                Put((uint8_t)(value->get<bool>() ? 1 : 0));
                return true;
            }
            // Script bools are stored as bytes.
            if (value->is_boolean() && size == 1)
            {
                Put((uint8_t)(value->get<bool>() ? 1 : 0));
                return true;
            }
            if (!value->is_number())
                return Fail(path, "wrong type: expected a whole number");
            const double number = value->get<double>();
            if (std::floor(number) != number)
                return Fail(path, "wrong type: expected a whole number");
            const bool isUnsigned = type[0] == 'U' || type.rfind("unsigned", 0) == 0;
            const int enumMaximum = EnumFieldMaximum(m_Class, path);
            if (enumMaximum >= 0 && (number < 0 || number > enumMaximum))
                return Fail(path, "enum value " + value->dump() + " out of range 0 to " + std::to_string(enumMaximum));
            const double low = isUnsigned ? 0.0 : -std::ldexp(1.0, (int)size * 8 - 1);
            const double high = isUnsigned ? std::ldexp(1.0, (int)size * 8) - 1 : std::ldexp(1.0, (int)size * 8 - 1) - 1;
            if (size == 0 || size > 8 || number < low || number > high)
                return Fail(path, "value " + value->dump() + " out of range of " + type);
            uint64_t bits = isUnsigned ? value->get<uint64_t>() : (uint64_t)value->get<int64_t>();
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&bits);  // little-endian
            m_Out.insert(m_Out.end(), p, p + size);
            return true;
        }

        template<class T>
        void Put(T value)
        {
            const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
            m_Out.insert(m_Out.end(), p, p + sizeof(T));
        }

        static std::string Join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "." + name; }

        const dynamic_array<TypeTreeIndex::Node>& m_Nodes;
        const std::vector<uint8_t>& m_Old;
        const std::string& m_Class;
        const ReferenceResolver& m_Resolve;
    };

    void Describe(const dynamic_array<TypeTreeIndex::Node>& nodes, uint32_t node, const std::string& path, std::vector<std::string>& lines)
    {
        for (uint32_t child = nodes[node].firstChild; child != TypeTreeIndex::kNone; child = nodes[child].next)
        {
            const TypeTreeIndex::Node& n = nodes[child];
            const std::string name = path.empty() ? n.name : path + "." + n.name;
            lines.push_back(name + ": " + n.type);
            if (std::strncmp(n.type, "PPtr<", 5) != 0 && std::strcmp(n.type, "string") != 0 && !n.isArray)
                Describe(nodes, child, name, lines);
            else if (n.isArray && n.element != TypeTreeIndex::kNone && nodes[n.element].firstChild != TypeTreeIndex::kNone)
                Describe(nodes, n.element, name + "[]", lines);
        }
    }
}

int EnumFieldMaximum(const std::string& className, const std::string& fieldPath)
{
    for (const EnumField& entry : kEnumFields)
        if (fieldPath == entry.field && className == entry.className)
            return entry.maximum;
    return -1;
}

bool PatchObjectFields(Object& object, const std::string& className, const json& fields, const ReferenceResolver& resolve, PatchError& error,
                       const TypeTree* tree)
{
    if (!fields.is_object())
    {
        error = {"", "wrong type: expected an object of fields"};
        return false;
    }
    if (fields.empty())
        return true;
    TypeTree generated;
    if (tree == nullptr)
    {
        GenerateTypeTree(object, generated, 0);
        tree = &generated;
    }
    const std::vector<uint8_t> old = WriteObject(object);
    Patcher patcher(tree->GetIndex(), old, className, resolve);
    const size_t start = 0;
    size_t next = 0;
    if (!patcher.Node(0, &fields, &start, next, ""))
    {
        error = patcher.m_Error;
        return false;
    }
    if (next != old.size())
    {
        error = {"", "the stored layout does not cover the written data"};
        return false;
    }
    if (!ReadObject(object, patcher.m_Out))
    {
        ReadObject(object, old);
        error = {"", "the object's transfer did not read the fields back"};
        return false;
    }
    return true;
}

std::vector<std::string> DescribeFields(Object& object)
{
    TypeTree tree;
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> lines;
    Describe(tree.GetIndex().nodes, 0, "", lines);
    return lines;
}
}
