#include "metadata/PreadGsfInput.h"

#include "core/ReadAt.h"

#include <gsf/gsf-input-impl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr gsf_off_t kBlockBytes = 4096;
constexpr size_t kBlocksKept = 8;

// One aligned block of the file, as read.
struct Block
{
    gsf_off_t start = 0;
    gsf_off_t length = 0;
    guint8 bytes[kBlockBytes];
};

// What an input keeps between reads. The container's reads jump between a few places (its
// header, the allocation table, the directory, the stream being read), so a few blocks
// are kept, the oldest giving way.
struct Blocks
{
    std::vector<std::unique_ptr<Block>> kept;
    size_t oldest = 0;
    std::vector<guint8> spanning;   // a read across blocks, when the caller gives no buffer
};

} // namespace

extern "C" {

typedef struct
{
    GsfInput input;
    int fd;
    Blocks *blocks;   // owned; a GObject instance holds no C++ members
} QuillfenPreadInput;

typedef struct
{
    GsfInputClass inputClass;
} QuillfenPreadInputClass;

G_DEFINE_TYPE(QuillfenPreadInput, quillfen_pread_input, GSF_INPUT_TYPE)

} // extern "C"

namespace {

// The type and its class, made once under the C++ guard. Documents are read side by side
// for slow drives: the first input of each thread then finds the class made. (GLib's own
// lock does the same, but the thread checker cannot see it.) The class lives as long as
// the program, as every class of a static type does.
GType preadInputType()
{
    static const GType type = [] {
        const GType made = quillfen_pread_input_get_type();
        g_type_class_ref(made);
        return made;
    }();
    return type;
}

QuillfenPreadInput *preadInput(GsfInput *input)
{
    return G_TYPE_CHECK_INSTANCE_CAST(input, preadInputType(), QuillfenPreadInput);
}

GsfInput *newInput(int fd, gsf_off_t size)
{
    auto *self = static_cast<QuillfenPreadInput *>(g_object_new(preadInputType(), nullptr));
    self->fd = fd;
    gsf_input_set_size(GSF_INPUT(self), size);
    return GSF_INPUT(self);
}

// The kept block that starts at start, read now when it is not kept; null when the file
// ends before it.
const Block *blockAt(QuillfenPreadInput *self, gsf_off_t start)
{
    Blocks &blocks = *self->blocks;
    for (const auto &block : blocks.kept) {
        if (block->start == start)
            return block.get();
    }
    std::unique_ptr<Block> block = std::make_unique<Block>();
    block->start = start;
    block->length = readAt(self->fd, block->bytes, std::min(kBlockBytes, self->input.size - start), start);
    if (block->length <= 0)
        return nullptr;
    if (blocks.kept.size() < kBlocksKept) {
        blocks.kept.push_back(std::move(block));
        return blocks.kept.back().get();
    }
    blocks.kept[blocks.oldest] = std::move(block);
    const Block *read = blocks.kept[blocks.oldest].get();
    blocks.oldest = (blocks.oldest + 1) % kBlocksKept;
    return read;
}

const guint8 *readBytes(GsfInput *input, size_t count, guint8 *buffer)
{
    QuillfenPreadInput *self = preadInput(input);
    const gsf_off_t offset = input->cur_offset;
    const auto wanted = gsf_off_t(count);
    if (wanted == 0)
        return buffer ? buffer : reinterpret_cast<const guint8 *>("");
    const gsf_off_t start = offset - offset % kBlockBytes;
    if (offset + wanted <= start + kBlockBytes) {
        const Block *block = blockAt(self, start);
        if (!block || block->length < offset - start + wanted)
            return nullptr;
        const guint8 *bytes = block->bytes + (offset - start);
        if (!buffer)
            return bytes;
        std::memcpy(buffer, bytes, count);
        return buffer;
    }
    // Across blocks (a property stream read whole, a run of sectors): read as asked.
    guint8 *target = buffer;
    if (!target) {
        self->blocks->spanning.resize(count);
        target = self->blocks->spanning.data();
    }
    return readAt(self->fd, target, wanted, offset) == wanted ? target : nullptr;
}

// Every read says where it reads, so there is nothing to move.
gboolean seek(GsfInput *, gsf_off_t, GSeekType)
{
    return FALSE;
}

GsfInput *duplicate(GsfInput *input, GError **)
{
    return newInput(preadInput(input)->fd, input->size);
}

void finalize(GObject *object)
{
    delete preadInput(GSF_INPUT(object))->blocks;
    G_OBJECT_CLASS(quillfen_pread_input_parent_class)->finalize(object);
}

} // namespace

extern "C" {

static void quillfen_pread_input_init(QuillfenPreadInput *self)
{
    self->fd = -1;
    self->blocks = new Blocks();
}

static void quillfen_pread_input_class_init(QuillfenPreadInputClass *klass)
{
    G_OBJECT_CLASS(klass)->finalize = finalize;
    GsfInputClass *inputClass = &klass->inputClass;
    inputClass->Dup = duplicate;
    inputClass->Read = readBytes;
    inputClass->Seek = seek;
}

} // extern "C"

GsfInput *preadGsfInputNew(int fd, gsf_off_t size, const char *name, const guint8 *head, gsf_off_t headLength)
{
    GsfInput *input = newInput(fd, size);
    gsf_input_set_name(input, name);
    if (headLength > 0) {
        auto block = std::make_unique<Block>();
        block->length = std::min(headLength, kBlockBytes);
        std::memcpy(block->bytes, head, size_t(block->length));
        preadInput(input)->blocks->kept.push_back(std::move(block));
    }
    return input;
}
