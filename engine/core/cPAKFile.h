#pragma once
// One PAK archive: a 32-byte header, a directory of 44-byte entries and the entries' data, all but
// the header scrambled byte by byte with the mode and key from the header. Files are found by name
// alone, case-insensitively; when names repeat, the last one in the directory wins.
// Every number read from the file is checked against the file: an archive that cannot be opened or
// read, or is damaged, is refused and named in the log with the reason, and a file whose data runs
// past the archive's end is named with it.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cPAKFile {
public:
    static constexpr int HEADER_SIZE = 32;
    static constexpr int ENTRY_SIZE = 44;
    static constexpr int NAME_FIELD_SIZE = 30;  // at most 29 characters and the terminator
    static constexpr int HEADER_COUNT_OFFSET = 12;
    static constexpr int HEADER_MODE_OFFSET = 16;
    static constexpr int HEADER_KEY_OFFSET = 17;
    static constexpr int ENTRY_SIZE_OFFSET = 32;
    static constexpr int ENTRY_DATA_OFFSET = 36;
    static constexpr uint8_t MODE_SUBTRACT = 1;  // any other mode adds
    // The words a loader names an empty file of an archive with.
    static constexpr const char* EMPTY_FILE_REASON = "the archive holds it without bytes";

    struct Entry {
        char name[NAME_FIELD_SIZE];
        uint32_t size;
        uint32_t offset;
    };

    cPAKFile();
    ~cPAKFile();
    cPAKFile(const cPAKFile&) = delete;
    cPAKFile& operator=(const cPAKFile&) = delete;

    bool Open(const wchar_t* path);
    bool OpenNarrow(const char* path);

    // Makes the named file the extracted one; its size, 0 on failure. An empty file gives 0 too, but
    // with GetFileData() not null, so that a loader can tell it from a missing one.
    uint32_t ExtractFile(const wchar_t* name);
    uint32_t ExtractFileNarrow(const char* name);

    // Reads and de-scrambles the data region of every entry at once; its length, 0 on failure.
    uint32_t LoadWhole();

    uint32_t GetFileSize() const { return m_fileSize; }
    const uint8_t* GetFileData() const { return m_fileData; }
    void FreeFileData();
    void FreeWholeData();

    bool IsWholeLoaded() const { return m_wholeLoaded; }
    const std::wstring& GetPath() const { return m_widePath; }
    const std::string& GetNarrowPath() const { return m_path; }
    int GetEntryCount() const { return (int)m_entries.size(); }
    const Entry& GetEntry(int index) const { return m_entries[(size_t)index]; }

    // De-scrambling of one byte: mode 1 subtracts the key, any other mode adds it (modulo 256).
    static void Descramble(uint8_t* bytes, size_t count, uint8_t mode, uint8_t key);
    // The same from one buffer into another that does not overlap it.
    static void DescrambleCopy(const uint8_t* from, uint8_t* to, size_t count, uint8_t mode, uint8_t key);

private:
    // Directory indices by folded name, in directory order (the back is the last entry).
    typedef std::unordered_map<std::string, std::vector<uint32_t>> NameIndex;

    void ClearDirectory();
    // Names the archive in the log (once a run) with why it cannot be read.
    void NameUnreadable(const char* reason) const;
    // Names the archive (NameUnreadable), forgets what was read of it, and gives false.
    bool Refuse(const char* reason);
    const std::vector<uint32_t>* Lookup(const NameIndex& index, const char* name) const;

    std::string m_path;
    std::wstring m_widePath;
    uint8_t m_header[HEADER_SIZE];
    uint64_t m_archiveSize;
    std::vector<Entry> m_entries;  // in directory order
    NameIndex m_names;

    // The last extracted file: either its own buffer or a view into the whole region.
    std::unique_ptr<uint8_t[]> m_fileBuffer;
    const uint8_t* m_fileData;
    uint32_t m_fileSize;

    // The whole data region and the entries not yet taken from it.
    std::unique_ptr<uint8_t[]> m_wholeData;
    uint64_t m_wholeStart;
    uint64_t m_wholeSize;
    bool m_wholeLoaded;
    NameIndex m_lookup;
    size_t m_lookupCount;
};
