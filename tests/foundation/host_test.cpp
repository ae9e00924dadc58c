#include "support/scratch_directory.h"

#include "foundation/sys_file.h"
#include "foundation/sys_memory.h"
#include "foundation/sys_thread.h"

#include <gmock/gmock.h>

#include <atomic>
#include <climits>
#include <future>

#include <sys/stat.h>

namespace vexmir {
namespace {

TEST(HostFiles, StatusAndDirectorySearch) {
    const ScratchDirectory directory;
    chmod(directory.write("file", "12345").c_str(), 04644);
    std::filesystem::create_symlink("file", directory.path("link"));

    std::map<std::string, std::uint32_t> modes;
    pfind_t search;
    for (int error = sys_findfirst(search, directory.path().c_str()); !error; error = sys_findnext(search))
        modes[search.name] = search.stat.mode;
    EXPECT_EQ(sys_findclose(search), 0);
    EXPECT_THAT(modes, testing::IsSupersetOf({testing::Pair(".", 0x41c0), testing::Pair("file", 0x11a4),
                                              testing::Pair("link", 0x61ff)}));

    char resolved[PATH_MAX];
    pstat_t status;
    ASSERT_EQ(sys_canonicalize(resolved, directory.path("link").c_str()), 0);
    EXPECT_EQ(sys_truncate(resolved, 2), 0);
    EXPECT_EQ(directory.read("file"), "12");
    EXPECT_EQ(sys_deletefile(resolved), 0);
    EXPECT_EQ(sys_pstat(status, resolved), ENOENT);
    EXPECT_EQ(sys_pstat(status, "."), ENOENT);
}

TEST(HostFiles, ImageFilesAreUnbufferedAndReportFailure) {
    const ScratchDirectory directory;
    const std::string path = directory.path("image");
    EXPECT_EQ(sys_fopen(path.c_str(), SysOpenRead | SysOpenWrite), nullptr);

    unsigned char bytes[8] = "abc";
    sys_file_handle writer = sys_fopen(path.c_str(), SysOpenCreate);
    sys_file_handle reader = sys_fopen(path.c_str(), SysOpenRead);
    EXPECT_EQ(sys_fseek(writer, FileOffset{1} << 32, SysSeekStart), 0);
    EXPECT_EQ(sys_fwrite(writer, bytes, 3), 3);
    EXPECT_EQ(sys_fseek(reader, 0, 0), EINVAL);
    EXPECT_EQ(sys_fseek(reader, -2, SysSeekEnd), 0);
    EXPECT_EQ(sys_fread(reader, bytes, 8), 2);
    EXPECT_EQ(bytes[0], 'b');
    EXPECT_EQ(sys_ftell(reader), (FileOffset{1} << 32) + 3);
    EXPECT_EQ(sys_fwrite(reader, bytes, 1), 0);
    sys_fclose(reader);
    sys_fclose(writer);
}

TEST(HostThreads, AMutexIsNotCounted) {
    sys_mutex_handle mutex = nullptr;
    ASSERT_EQ(sys_create_mutex(&mutex), 0);
    const auto freeForOthers = [&] {
        return std::async([&] { return sys_trylock_mutex(mutex) == 0 && sys_unlock_mutex(mutex) == 0; })
            .get();
    };
    sys_lock_mutex(mutex);
    sys_lock_mutex(mutex);
    EXPECT_FALSE(freeForOthers());
    sys_unlock_mutex(mutex);
    EXPECT_TRUE(freeForOthers());
    sys_destroy_mutex(mutex);
}

TEST(HostThreads, ASemaphoreStartsUnlockedAndWakesItsWaiters) {
    static std::atomic<int> woken;
    sys_semaphore_handle semaphore = nullptr;
    ASSERT_EQ(sys_create_semaphore(&semaphore), 0);
    EXPECT_EQ(sys_lock_semaphore(semaphore), 0);
    EXPECT_EQ(sys_unlock_semaphore(semaphore), 0);

    const auto waiter = [](void* handle) {
        sys_wait_semaphore(static_cast<sys_semaphore_handle>(handle));
        ++woken;
        return handle;
    };
    sys_thread_handle threads[3];
    for (auto& thread : threads)
        ASSERT_EQ(sys_create_thread(&thread, 0, waiter, semaphore), 0);
    sys_signal_semaphore(semaphore);
    for (; woken < 3; sys_suspend())
        if (woken > 0)
            sys_signal_all_semaphore(semaphore);
    for (const auto thread : threads)
        EXPECT_EQ(sys_join_thread(thread), semaphore);
    sys_destroy_semaphore(semaphore);
}

TEST(HostMemory, AnAreaIsWholePages) {
    auto* area = static_cast<volatile char*>(sys_alloc_read_write_execute(1));
    ASSERT_TRUE(area);
    area[4095] = 1;
    const auto useAfterRelease = [area] {
        sys_free_read_write_execute(const_cast<char*>(area + 100));
        area[0] = 1;
    };
    EXPECT_DEATH(useAfterRelease(), "");
    EXPECT_EQ(sys_alloc_read_write_execute(-1), nullptr);
}

} // namespace
} // namespace vexmir
