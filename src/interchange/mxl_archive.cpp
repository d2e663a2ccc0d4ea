// Unpacking .mxl archives from memory with libzip.
#include "interchange/mxl_archive.h"

#include <zip.h>

#include <memory>

namespace vamplet {

namespace {

// zip_discard closes without writing anything back, and the archive is opened read-only.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// Folds only the name's ASCII capitals, so `end` must be given in lower case.
bool EndsWith(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = name[name.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// The entry's bytes, up to kMostScoreBytes; false when it cannot be read or is larger.
bool ReadEntry(zip_t* archive, zip_int64_t index, std::string& out) {
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) return false;
  out.clear();
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
    if (read < 0) {
      ok = false;
      break;
    }
    if (read == 0) break;
    // The limit is checked before appending, so no more than kMostScoreBytes are ever held; on
    // failure `out` keeps what was read so far.
    if (out.size() + static_cast<size_t>(read) > kMostScoreBytes) {
      ok = false;
      break;
    }
    out.append(buffer, static_cast<size_t>(read));
  }
  zip_fclose(file);
  return ok;
}

}  // namespace

// Only the local-file-header signature at offset zero counts.
bool IsZipArchive(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

UnpackedScore UnpackMxl(std::string_view bytes, const XmlParser& xml) {
  UnpackedScore out;
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 the buffer is neither copied nor freed, so `bytes` must outlive `archive`, which
  // it does within this function.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  Zip archive(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
  zip_error_fini(&error);
  if (!archive) {
    // A source that failed to open is still owned here; once opened, the archive frees it in
    // zip_discard.
    if (source) zip_source_free(source);
    out.error = U"it is no zip archive that a compressed MusicXML file would be.";
    return out;
  }
  std::string path;
  const zip_int64_t container = zip_name_locate(archive.get(), "META-INF/container.xml", 0);
  std::string text;
  // Without a parser, or with a missing or unreadable container.xml, `path` stays empty and the
  // scan below decides.
  if (container >= 0 && xml && ReadEntry(archive.get(), container, text)) {
    const XmlDocument document = xml(text);
    if (document.root) {
      if (const XmlElement* files = document.root->Child("rootfiles")) {
        if (const XmlElement* file = files->Child("rootfile"))
          path = std::string(file->Attribute("full-path"));
      }
    }
  }
  // A named path absent from the archive also falls back to the scan.
  zip_int64_t index = path.empty() ? -1 : zip_name_locate(archive.get(), path.c_str(), 0);
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  // The `index < 0` test ends the loop at the first matching entry.
  for (zip_int64_t i = 0; index < 0 && i < count; ++i) {
    const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
    if (name && !std::string_view(name).starts_with("META-INF/") &&
        (EndsWith(name, ".musicxml") || EndsWith(name, ".xml"))) {
      index = i;
    }
  }
  if (index < 0) {
    out.error = U"the archive holds no MusicXML score.";
  } else if (!ReadEntry(archive.get(), index, out.bytes)) {
    // Drops the partial bytes ReadEntry leaves behind.
    out.bytes.clear();
    out.error = U"its score cannot be unpacked, or unpacks to more than " +
                NumberText(static_cast<long>(kMostScoreBytes >> 20)) + U" MB.";
  }
  return out;
}

}  // namespace vamplet
