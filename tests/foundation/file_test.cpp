#include "support/outcome.h"
#include "support/scratch_directory.h"

#include "foundation/cropped_file.h"
#include "foundation/local_file.h"
#include "foundation/memory_file.h"
#include "foundation/stream_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <sys/stat.h>

namespace vexmir {
namespace {

using namespace std::string_literals;

constexpr AccessMode kReadWrite = AccessRead | AccessWrite;

std::string readUpTo(Stream& stream, unsigned n) {
    std::string bytes(n, '?');
    bytes.resize(stream.read(bytes.data(), n));
    return bytes;
}

std::string contents(File& file) {
    file.seek(0);
    return readUpTo(file, file.getSize() + 1);
}

std::string ioError(int error) { return IOException(error).text().c_str(); }

std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, std::minstd_rand(size));
    return bytes;
}

TEST(File, InsertsAndDeletesAcrossManyPieces) {
    const ScratchDirectory directory;
    MemoryFile memory;
    TempFile temporary(kReadWrite);
    LocalFile relative(std::filesystem::relative(directory.path("f")).string(), kReadWrite, FileOpenCreate);
    for (File* file : std::initializer_list<File*>{&memory, &temporary, &relative}) {
        std::string model = noise(10000);
        file->writex(model.data(), model.size());
        file->seek(1);
        file->insert("XY", 2);
        EXPECT_EQ(file->tell(), 3u);
        file->seek(700);
        file->del(3);
        EXPECT_EQ(thrownBy([&] { file->del(10000); }), ioError(EINVAL));
        file->extend(15000);
        EXPECT_EQ(file->tell(), 700u);
        model.insert(1, "XY").erase(700, 3).resize(15000);
        EXPECT_EQ(contents(*file), model);
    }
}

TEST(Stream, CopiesUpToALimitOrTheEnd) {
    const std::string bytes = noise(200000);
    ConstMemMapFile source(bytes.data(), bytes.size());
    MemoryFile sink;
    EXPECT_EQ(source.copyTo(&sink, 0), 0u);
    EXPECT_EQ(source.copyTo(&sink, 70000), 70000u);
    EXPECT_EQ(source.copyAllTo(&sink), 130000u);
    EXPECT_EQ(contents(sink), bytes);
    EXPECT_EQ(thrownBy([&] { source.readx(sink.getBufPtr(), 1); }), ioError(EIO));
}

TEST(Stream, CarriesStrings) {
    const std::string longText(1024, 'x');
    MemoryFile file;
    putstrp(&file, "counted");
    putstrz(&file, longText.c_str());
    file.writex("\2\0o\1k\0", 6);
    putstrz(&file, longText.c_str());
    file.writex("end", 3);
    file.seek(0);

    std::vector<std::string> found;
    for (char* text :
         {getstrp(&file), getstrz(&file), getstrz(&file), getstrw(&file), fgetstrz(&file), fgetstrz(&file)}) {
        found.emplace_back(text);
        std::free(text);
    }
    EXPECT_EQ(found, (std::vector<std::string>{"counted", longText.substr(1), "", "ok", longText, "end"}));
}

TEST(LocalFile, OpensOnlyFilesAndKeepsToItsAccessMode) {
    const ScratchDirectory directory;
    mkfifo(directory.path("fifo").c_str(), 0600);
    const std::pair<std::string, int> refused[] = {{directory.path("missing"), ENOENT},
                                                   {directory.path(), EISDIR},
                                                   {directory.path("fifo"), EINVAL},
                                                   {"/dev/null", EINVAL}};
    for (const auto& entry : refused)
        EXPECT_EQ(thrownBy([&] { LocalFile file(entry.first); }), ioError(entry.second)) << entry.first;

    LocalFile file(directory.write("f", "old content"), AccessWrite, FileOpenCreate);
    file.writex("abcdef", 6);
    file.seek(2);
    EXPECT_EQ(file.setAccessMode(AccessRead), 0);
    EXPECT_EQ(readUpTo(file, 2), "cd");
    EXPECT_EQ(thrownBy([&] { file.write("x", 1); }), ioError(EACCES));
    EXPECT_EQ(file.setAccessMode(kReadWrite), 0);
    EXPECT_EQ(readUpTo(file, 1), "e");
    file.writex("F", 1);
    EXPECT_EQ(file.cntl(FileControlReopen), 0);
    EXPECT_EQ(directory.read("f"), "abcdeF");
}

TEST(LocalFile, ReachesBeyondFourGiB) {
    constexpr FileOffset kFar = FileOffset{5} << 30;
    TempFile file(kReadWrite);
    file.seek(kFar);
    file.writex("far", 3);
    EXPECT_EQ(file.getSize(), kFar + 3);
    CroppedFile tail(&file, false, kFar + 1);
    String description;
    EXPECT_EQ(contents(tail), "ar");
    EXPECT_EQ(tail.getDesc(description).view(), "[->0x140000001] of temporary file");
}

TEST(CroppedFile, StaysInsideItsWindow) {
    char bytes[] = "0123456789";
    MemMapFile whole(bytes, 10);
    CroppedFile middle(&whole, false, 2, 4);
    EXPECT_EQ(middle.write("abcdefgh", 8), 4u);
    EXPECT_EQ(contents(middle), "abcd");
    middle.seek(5);
    EXPECT_EQ(readUpTo(middle, 1), "");
    whole.seek(1);
    EXPECT_EQ(readUpTo(middle, 1), "");
    EXPECT_EQ(thrownBy([&] { middle.tell(); }), ioError(EIO));

    CroppedFile overhanging(&whole, false, 8, 50), beyond(&whole, false, 20);
    overhanging.seek(0);
    EXPECT_EQ(overhanging.write("XYZ", 3), 2u);
    EXPECT_EQ(overhanging.getSize(), 2u);
    EXPECT_EQ(beyond.getSize(), 0u);
    EXPECT_STREQ(bytes, "01abcd67XY");
}

TEST(MemoryFile, BytesNeverWrittenReadAsZero) {
    MemoryFile file(100);
    file.writex("abcdef", 6);
    file.truncate(1);
    file.truncate(3);
    file.seek(105);
    file.writex("z", 1);
    file.seek(100);
    EXPECT_EQ(readUpTo(file, 9), "a\0\0\0\0z"s);

    unsigned changes = 0;
    EXPECT_EQ(file.cntl(FileControlGetModCount, &changes), 0);
    EXPECT_EQ(changes, 4u);
    EXPECT_EQ(thrownBy([&] { file.seek(99); }), ioError(EINVAL));
    file.seek(UINT64_MAX);
    EXPECT_EQ(thrownBy([&] { file.write("x", 1); }), ioError(EINVAL));
}

} // namespace
} // namespace vexmir
