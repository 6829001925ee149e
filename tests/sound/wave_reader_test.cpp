/*
 * Tests the WAVE reader against hand-built files and against an outside collection on disk. Each
 * file is paired with the result or the number of frames it must give. The synthetic cases cover
 * chunk padding, sizes that run past the end, format checks and bad headers, and check that a
 * refused file leaves no samples. The outside files are read through both a memory buffer and a
 * file stream, which must agree. Those that load are then played through the sound manager to
 * check that they end when their length says. The outside tests are skipped when the collection's
 * folder is absent.
 */
#include "files/file.h"
#include "platform/headless/memory_sound_manager.h"
#include "sound/wave_reader.h"
#include "support/wave_bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

using namespace sound_test;

namespace {

// One hand-built file with its expected result and frame count. Refused files expect 0 frames.
struct SyntheticCase {
    const char* name;
    std::vector<uint8_t> file;
    VXWaveResult result;
    uint32_t frames;
};

// A 16-byte format chunk without extra bytes, built with the Bytes writer. Cases wrap their chunks
// with Riff.
Bytes FormatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes chunk;
    chunk.Id("fmt ").U32(16).Format(tag, channels, rate, bits);
    return chunk;
}

std::vector<SyntheticCase> SyntheticCases() {
    // Four 16-bit mono samples, 8 bytes, used as the data of most cases.
    const std::vector<uint8_t> four16 = Samples16({100, -200, 300, -400});
    std::vector<SyntheticCase> cases;
    {
        // Chunks start on even offsets, so a 3-byte chunk is followed by one pad byte before the
        // next header.
        Bytes chunks = FormatChunk(1, 1, 22050, 16);
        chunks.Id("LIST").U32(3).Raw({'a', 'b', 'c'}).Fill(1, 0xEE); // pad byte that must be skipped
        chunks.Id("data").U32(8).Raw(four16);
        cases.push_back({"odd chunk before data", Riff(chunks), VXWaveResult::Ok, 4});
    }
    {
        // Without its pad byte the next header is read one byte early and runs off the end.
        Bytes chunks = FormatChunk(1, 1, 22050, 16);
        chunks.Id("LIST").U32(3).Raw({'a', 'b', 'c'});
        chunks.Id("data").U32(8).Raw(four16);
        cases.push_back({"odd chunk missing its pad", Riff(chunks), VXWaveResult::Truncated, 0});
    }
    {
        Bytes chunks;
        // An 18-byte format chunk holds the 16 usual bytes and a 2-byte extra field. The reader
        // must skip the field to reach data.
        chunks.Id("fmt ").U32(18).Format(1, 1, 22050, 16).U16(0);
        chunks.Id("data").U32(8).Raw(four16);
        cases.push_back({"format with extra bytes", Riff(chunks), VXWaveResult::Ok, 4});
    }
    {
        Bytes chunks = FormatChunk(1, 1, 8000, 8);
        // Three 8-bit mono samples make 3 frames. The pad byte after the odd-sized data is not
        // read as a fourth.
        chunks.Id("data").U32(3).Raw({1, 2, 3}).Fill(1, 0);
        cases.push_back({"odd data: the pad is not a sample", Riff(chunks), VXWaveResult::Ok, 3});
    }
    {
        Bytes chunks = FormatChunk(1, 2, 44100, 16);
        // The chunk declares 1000 bytes but holds 10. The data is clipped to the file and then to
        // whole 4-byte stereo frames, giving 2 frames and dropping 2 bytes.
        chunks.Id("data").U32(1000).Fill(10, 7);
        cases.push_back({"data longer than the file keeps whole frames", Riff(chunks), VXWaveResult::Ok, 2});
    }
    {
        Bytes chunks = FormatChunk(1, 2, 44100, 16);
        // The largest size a 32-bit field can hold, with 4 bytes present, is clipped to one stereo
        // 16-bit frame.
        chunks.Id("data").U32(0xFFFFFFFFu).Fill(4, 7);
        cases.push_back({"data size near 4 GiB", Riff(chunks), VXWaveResult::Ok, 1});
    }
    {
        Bytes chunks = FormatChunk(1, 2, 44100, 16);
        // Three bytes are less than one 4-byte frame, so nothing playable remains.
        chunks.Id("data").U32(100).Fill(3, 7);
        cases.push_back({"less than one frame present", Riff(chunks), VXWaveResult::NoData, 0});
    }
    {
        Bytes chunks = FormatChunk(1, 1, 44100, 16);
        // A chunk other than data that claims more than the file holds is refused as truncated. A
        // short data chunk, by contrast, is clipped.
        chunks.Id("JUNK").U32(0xFFFFFFF0u).Fill(8, 0);
        cases.push_back({"chunk running past the end", Riff(chunks), VXWaveResult::Truncated, 0});
    }
    {
        Bytes chunks = FormatChunk(1, 1, 44100, 16);
        // A data chunk of size 0 is skipped, and the following data chunk is used.
        chunks.Id("data").U32(0);
        chunks.Id("data").U32(8).Raw(four16);
        cases.push_back({"empty data chunk is passed over", Riff(chunks), VXWaveResult::Ok, 4});
    }
    {
        Bytes chunks;
        chunks.Id("data").U32(8).Raw(four16);
        // The data comes before any format and is not used. No data follows the format, so the
        // file gives NoData.
        chunks.Raw(FormatChunk(1, 1, 44100, 16).data);
        cases.push_back({"data before format", Riff(chunks), VXWaveResult::NoData, 0});
    }
    {
        Bytes chunks;
        // 14 bytes are fewer than the 16 the PCM format fields take, so the chunk is refused as a
        // bad format chunk.
        chunks.Id("fmt ").U32(14).Fill(14, 1);
        chunks.Id("data").U32(8).Raw(four16);
        cases.push_back({"format chunk too short", Riff(chunks), VXWaveResult::BadFormatChunk, 0});
    }
    {
        Bytes chunks;
        // The chunk declares 16 bytes but holds 10, so the format itself runs past the end.
        chunks.Id("fmt ").U32(16).Fill(10, 1);
        cases.push_back({"format cut off", Riff(chunks), VXWaveResult::Truncated, 0});
    }
    {
        Bytes chunks = FormatChunk(1, 1, 44100, 16);
        chunks.Id("data").U32(8).Raw(four16);
        // The second Riff argument sets the RIFF size, which, as the case name says, ends before
        // the data chunk. The reader stops at that size and gives NoData rather than reading on.
        cases.push_back({"RIFF size ends before data", Riff(chunks, 4), VXWaveResult::NoData, 0});
    }
    // Float and extensible headers are refused as not PCM. Next come PCM files that cannot be
    // played: 24 bits, three or zero channels, or a rate of 0, refused as unsupported.
    cases.push_back({"float samples", PcmWave(1, 32, 44100, four16, 3), VXWaveResult::NotPcm, 0});
    cases.push_back({"extensible header", PcmWave(1, 16, 44100, four16, 0xFFFE), VXWaveResult::NotPcm, 0});
    cases.push_back(
        {"24-bit", PcmWave(1, 24, 44100, {1, 2, 3, 4, 5, 6}), VXWaveResult::UnsupportedFormat, 0});
    cases.push_back(
        {"three channels", PcmWave(3, 16, 44100, Samples16({1, 2, 3})), VXWaveResult::UnsupportedFormat, 0});
    cases.push_back({"no channels", PcmWave(0, 16, 44100, four16), VXWaveResult::UnsupportedFormat, 0});
    cases.push_back({"rate 0", PcmWave(1, 16, 0, four16), VXWaveResult::UnsupportedFormat, 0});
    // Files too short for the 12-byte RIFF header, or with another form type, are not WAVE.
    cases.push_back({"empty file", {}, VXWaveResult::NotWave, 0});
    cases.push_back(
        {"header cut off", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, VXWaveResult::NotWave, 0});
    {
        // Byte 8 is the first byte of the form type, after the RIFF id and size.
        std::vector<uint8_t> file = PcmWave(1, 16, 44100, four16);
        file[8] = 'A'; // "AAVE"
        cases.push_back({"not WAVE", file, VXWaveResult::NotWave, 0});
    }
    return cases;
}

TEST(WaveReader, SyntheticFiles) {
    for (const SyntheticCase& test : SyntheticCases()) {
        SCOPED_TRACE(test.name);
        auto buffer = BufferOf(test.file);
        VXWaveSound sound;
        // Each case reads into a fresh sound. The frame and byte counts are checked even on
        // failure, so a refused file must leave the sound empty.
        EXPECT_EQ(VXReadWave(*buffer, sound), test.result);
        EXPECT_EQ(sound.GetFrameCount(), test.frames);
        // The sample bytes must be exactly the frames times the frame size, with no partial frame
        // kept.
        EXPECT_EQ(sound.samples.size(), test.frames * sound.format.GetFrameBytes());
    }
}

TEST(WaveReader, DecodesFormatAndSamplesPastAnOddChunk) {
    Bytes chunks = FormatChunk(1, 2, 11025, 16);
    chunks.Id("note").U32(5).Raw({1, 2, 3, 4, 5}).Fill(1, 0xAA);
    chunks.Id("data").U32(8).Raw(Samples16({1000, -1000, 32767, -32768}));
    auto buffer = BufferOf(Riff(chunks));
    VXWaveSound sound;
    // The stereo 16-bit fields come back as written, with blockAlign 2 channels x 2 bytes = 4. The
    // samples after the 5-byte chunk and its pad byte arrive intact.
    ASSERT_EQ(VXReadWave(*buffer, sound), VXWaveResult::Ok);
    EXPECT_EQ(sound.format.formatTag, 1);
    EXPECT_EQ(sound.format.channels, 2);
    EXPECT_EQ(sound.format.samplesPerSecond, 11025u);
    EXPECT_EQ(sound.format.bitsPerSample, 16);
    EXPECT_EQ(sound.format.blockAlign, 4);
    EXPECT_EQ(sound.samples, Samples16({1000, -1000, 32767, -32768}));
}

// Every file of the outside collection, with the frames it loads (0: refused). Refusals: not RIFF WAVE,
// chunks or format running past the end, no non-empty "data" after a format, not PCM, or PCM that is not
// 8/16-bit mono/stereo. A truncated "data" chunk keeps the whole frames present.
const std::map<std::string, uint32_t> kOutsideFiles = {
    {"go-audio/8bit.wav", 88200},
    {"go-audio/bwf.wav", 0},
    {"go-audio/kick.wav", 4484},
    {"go-audio/listChunkInHeader.wav", 0},
    {"go-audio/listinfo.wav", 88200},
    {"go-audio/padded24b.wav", 0},
    {"system/alsa-utils/Front_Center.wav", 68545},
    {"system/alsa-utils/Front_Left.wav", 71042},
    {"system/alsa-utils/Noise.wav", 67579},
    {"system/cpython/pluck-pcm16.wav", 3307},
    {"system/cpython/pluck-pcm24-ext.wav", 0},
    {"system/cpython/pluck-pcm24.wav", 0},
    {"system/cpython/pluck-pcm32.wav", 0},
    {"system/cpython/pluck-pcm8.wav", 3307},
    {"system/cpython/python-sndhdr.wav", 5},
    {"system/ipython/test.wav", 22050},
    {"wavefile-gem/invalid/bad_riff_header.wav", 0},
    {"wavefile-gem/invalid/bad_wavefile_format.wav", 0},
    {"wavefile-gem/invalid/data_chunk_ends_after_chunk_id.wav", 0},
    {"wavefile-gem/invalid/data_chunk_has_incomplete_chunk_size.wav", 0},
    {"wavefile-gem/invalid/data_chunk_truncated.wav", 2240},
    {"wavefile-gem/invalid/empty.wav", 0},
    {"wavefile-gem/invalid/empty_format_chunk.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_incomplete.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_incomplete_in_incorrectly_sized_chunk.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_incomplete_in_large_enough_chunk.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_missing.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_size_incomplete.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_size_incomplete_with_padding_byte.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_extension_truncated.wav", 0},
    {"wavefile-gem/invalid/extensible_format_chunk_oversized_extension_too_large.wav", 0},
    {"wavefile-gem/invalid/float_format_chunk_extension_size_incomplete.wav", 0},
    {"wavefile-gem/invalid/float_format_chunk_extension_size_incomplete_with_padding_byte.wav", 0},
    {"wavefile-gem/invalid/float_format_chunk_oversized_extension_too_large.wav", 0},
    {"wavefile-gem/invalid/format_chunk_after_data_chunk.wav", 0},
    {"wavefile-gem/invalid/format_chunk_extra_bytes_with_odd_size_and_missing_padding_byte.wav", 0},
    {"wavefile-gem/invalid/format_chunk_with_extra_byte_and_missing_padding_byte.wav", 0},
    {"wavefile-gem/invalid/incomplete_riff_format.wav", 0},
    {"wavefile-gem/invalid/incomplete_riff_header.wav", 0},
    {"wavefile-gem/invalid/insufficient_format_chunk.wav", 0},
    {"wavefile-gem/invalid/no_data_chunk.wav", 0},
    {"wavefile-gem/invalid/no_format_chunk_size.wav", 0},
    {"wavefile-gem/invalid/no_riff_format.wav", 0},
    {"wavefile-gem/invalid/riff_chunk_has_incomplete_chunk_size.wav", 0},
    {"wavefile-gem/invalid/riff_chunk_has_no_child_chunks.wav", 0},
    {"wavefile-gem/invalid/smpl_chunk_empty.wav", 2240},
    {"wavefile-gem/invalid/smpl_chunk_loop_count_too_high.wav", 2240},
    {"wavefile-gem/invalid/smpl_chunk_truncated.wav", 2240},
    {"wavefile-gem/invalid/smpl_chunk_truncated_sampler_specific_data.wav", 2240},
    {"wavefile-gem/invalid/unsupported_format_extension_size_incomplete.wav", 0},
    {"wavefile-gem/invalid/unsupported_format_extension_size_incomplete_with_padding_byte.wav", 0},
    {"wavefile-gem/invalid/unsupported_format_extension_truncated.wav", 0},
    {"wavefile-gem/invalid/unsupported_format_oversized_extension_too_large.wav", 0},
    {"wavefile-gem/unsupported/bad_channel_count.wav", 0},
    {"wavefile-gem/unsupported/bad_sample_rate.wav", 0},
    {"wavefile-gem/unsupported/extensible_container_size_bigger_than_sample_size.wav", 0},
    {"wavefile-gem/unsupported/extensible_unsupported_subformat_guid.wav", 0},
    {"wavefile-gem/unsupported/unsupported_audio_format.wav", 0},
    {"wavefile-gem/unsupported/unsupported_bits_per_sample.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_missing_extension_size.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_with_extension.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_with_extension_and_extra_bytes.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_with_incomplete_extension.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_with_oversized_extension.wav", 0},
    {"wavefile-gem/unsupported/unsupported_format_code_with_oversized_extension_and_extra_bytes.wav", 0},
    {"wavefile-gem/valid/extensible_20_pcm_16_44100_speaker_mapping_overflow.wav", 0},
    {"wavefile-gem/valid/extensible_format_chunk_oversized_extension.wav", 0},
    {"wavefile-gem/valid/extensible_format_chunk_oversized_extension_and_extra_bytes.wav", 0},
    {"wavefile-gem/valid/extensible_format_chunk_with_extra_bytes.wav", 0},
    {"wavefile-gem/valid/extensible_mono_float_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_mono_float_64_44100.wav", 0},
    {"wavefile-gem/valid/extensible_mono_pcm_16_44100.wav", 0},
    {"wavefile-gem/valid/extensible_mono_pcm_16_44100_non_default_speaker_mapping.wav", 0},
    {"wavefile-gem/valid/extensible_mono_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/extensible_mono_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_mono_pcm_8_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_float_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_float_64_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_16_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_16_44100_center_right_speakers.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_16_44100_more_speakers_than_channels.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_16_44100_more_speakers_than_defined_by_spec.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_16_44100_only_undefined_high_bit_speakers.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_24_44100_incomplete_speaker_mapping.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_24_44100_no_speaker_mapping.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_stereo_pcm_8_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_float_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_float_64_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_pcm_16_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_pcm_16_44100_custom_speaker_mapping.wav", 0},
    {"wavefile-gem/valid/extensible_tri_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/extensible_tri_pcm_8_44100.wav", 0},
    {"wavefile-gem/valid/float_format_chunk_missing_extension_size.wav", 0},
    {"wavefile-gem/valid/float_format_chunk_oversized_extension.wav", 0},
    {"wavefile-gem/valid/float_format_chunk_oversized_extension_and_extra_bytes.wav", 0},
    {"wavefile-gem/valid/float_format_chunk_with_extra_bytes.wav", 0},
    {"wavefile-gem/valid/format_chunk_extra_bytes_with_odd_size_and_padding_byte.wav", 2240},
    {"wavefile-gem/valid/format_chunk_with_extra_byte_and_padding_byte.wav", 2240},
    {"wavefile-gem/valid/format_chunk_with_extra_bytes.wav", 2240},
    {"wavefile-gem/valid/mono_float_32_44100.wav", 0},
    {"wavefile-gem/valid/mono_float_64_44100.wav", 0},
    {"wavefile-gem/valid/mono_pcm_16_44100.wav", 2240},
    {"wavefile-gem/valid/mono_pcm_16_44100_junk_chunk_final_chunk_missing_padding_byte.wav", 2240},
    {"wavefile-gem/valid/mono_pcm_16_44100_junk_chunk_with_padding_byte.wav", 2240},
    {"wavefile-gem/valid/mono_pcm_16_44100_with_extension.wav", 2240},
    {"wavefile-gem/valid/mono_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/mono_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/mono_pcm_8_44100.wav", 2240},
    {"wavefile-gem/valid/mono_pcm_8_44100_with_padding_byte.wav", 2241},
    {"wavefile-gem/valid/no_samples.wav", 0},
    {"wavefile-gem/valid/stereo_float_32_44100.wav", 0},
    {"wavefile-gem/valid/stereo_float_64_44100.wav", 0},
    {"wavefile-gem/valid/stereo_pcm_16_44100.wav", 2240},
    {"wavefile-gem/valid/stereo_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/stereo_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/stereo_pcm_8_44100.wav", 2240},
    {"wavefile-gem/valid/tri_float_32_44100.wav", 0},
    {"wavefile-gem/valid/tri_float_64_44100.wav", 0},
    {"wavefile-gem/valid/tri_pcm_16_44100.wav", 0},
    {"wavefile-gem/valid/tri_pcm_24_44100.wav", 0},
    {"wavefile-gem/valid/tri_pcm_32_44100.wav", 0},
    {"wavefile-gem/valid/tri_pcm_8_44100.wav", 0},
    {"wavefile-gem/valid/with_multiple_smpl_chunks_after_data_chunk.wav", 2240},
    {"wavefile-gem/valid/with_multiple_smpl_chunks_before_and_after_data_chunk.wav", 2240},
    {"wavefile-gem/valid/with_multiple_smpl_chunks_before_data_chunk.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_after_data_chunk.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_after_data_chunk_and_data_chunk_has_padding_byte.wav", 2241},
    {"wavefile-gem/valid/with_smpl_chunk_before_data_chunk.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_no_loops.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_with_extra_unused_bytes.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_with_fields_out_of_range.wav", 2240},
    {"wavefile-gem/valid/with_smpl_chunk_with_sampler_specific_data.wav", 2240},
};

// Reads a whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Root of the outside collection: the wav folder under the shared test data path given by the
// build macro.
const std::filesystem::path kWaveRoot = std::filesystem::path(TESSARINE_SHARED_TESTDATA) / "wav";

std::set<std::string> WaveFilesOnDisk() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kWaveRoot)) {
        if (entry.is_regular_file() && entry.path().extension() == ".wav") {
            // Paths are relative and use forward slashes, the form of the table's keys, so the
            // comparison holds on any platform.
            names.insert(entry.path().lexically_relative(kWaveRoot).generic_string());
        }
    }
    return names;
}

TEST(WaveReader, OutsideCollectionIsCoveredByTheTable) {
    if (!std::filesystem::is_directory(kWaveRoot)) GTEST_SKIP() << "no outside test data";
    std::set<std::string> expected;
    for (const auto& [name, frames] : kOutsideFiles) expected.insert(name);
    // Comparing the two sets fails both on a new file without a table entry and on an entry whose
    // file is gone.
    EXPECT_EQ(WaveFilesOnDisk(), expected);
}

// Read through both kinds of stream: they answer Seek in opposite senses.
TEST(WaveReader, OutsideFilesLoadOrAreRefusedFromFileAndBuffer) {
    if (!std::filesystem::is_directory(kWaveRoot)) GTEST_SKIP() << "no outside test data";
    for (const auto& [name, frames] : kOutsideFiles) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = kWaveRoot / name;
        auto buffer = BufferOf(ReadAll(path));
        VXWaveSound fromBuffer;
        const VXWaveResult bufferResult = VXReadWave(*buffer, fromBuffer);
        // The result is Ok exactly when the table gives frames. The frame count must match even
        // when it is 0.
        EXPECT_EQ(bufferResult == VXWaveResult::Ok, frames != 0) << static_cast<int>(bufferResult);
        EXPECT_EQ(fromBuffer.GetFrameCount(), frames);

        // The same file is then read through a C stream wrapped in VXFileLE.
        std::FILE* stream = std::fopen(path.string().c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        VXWaveSound fromFile;
        {
            // The wrapper is scoped so that it is destroyed before fclose closes its stream.
            VXFileLE file(stream);
            EXPECT_EQ(VXReadWave(file, fromFile), bufferResult);
        }
        std::fclose(stream);
        // Both ways must give the same bytes, not only the same result.
        EXPECT_EQ(fromFile.samples, fromBuffer.samples);
    }
}

TEST(WaveReader, OutsideFilesThatLoadPlayToTheirEnd) {
    if (!std::filesystem::is_directory(kWaveRoot)) GTEST_SKIP() << "no outside test data";
    constexpr uint32_t kDeviceRate = 44100;
    // Frames produced by each Render call.
    constexpr uint32_t kBlock = 512;
    VXMemorySoundManager manager(kDeviceRate);
    ASSERT_TRUE(manager.Create());
    for (const auto& [name, frames] : kOutsideFiles) {
        SCOPED_TRACE(name);
        auto buffer = BufferOf(ReadAll(kWaveRoot / name));
        int32_t soundId = -1;
        // Files the table gives 0 frames must be refused by the manager too, matching the reader.
        ASSERT_EQ(manager.LoadSound(buffer.get(), &soundId), frames != 0);
        if (frames == 0) continue;
        int32_t voiceId = -1;
        ASSERT_TRUE(manager.CreateVoice(soundId, &voiceId, false));
        ASSERT_TRUE(manager.PlayVoice(voiceId));
        VXMixerVoice voice;
        ASSERT_TRUE(manager.GetMixer().GetVoice(voiceId, &voice));
        // Expected output length is source frames x 44100 / voice frequency. For example, 3307
        // frames at 22050 Hz give 6614 output frames. The product is taken in 64 bits, so it
        // cannot wrap.
        const uint64_t outputFrames = static_cast<uint64_t>(frames) * kDeviceRate / voice.frequency;
        uint64_t rendered = 0;
        // Render runs in 512-frame blocks while the voice plays. A cap one block past the expected
        // length stops a voice that never ends from looping forever.
        while (manager.IsVoicePlaying(voiceId) && rendered <= outputFrames + kBlock) {
            manager.Render(kBlock);
            rendered += kBlock;
        }
        // The voice must end within the block that covers its length. For 2240 expected frames
        // that is 5 blocks, 2560 frames, which lies between 2240 and 2752.
        EXPECT_FALSE(manager.IsVoicePlaying(voiceId));
        EXPECT_GE(rendered, outputFrames);
        EXPECT_LE(rendered, outputFrames + kBlock);
        // The finished voice goes at this Update, and freeing its sound must then succeed.
        manager.Update(10.0f);
        EXPECT_FALSE(manager.GetMixer().GetVoice(voiceId, &voice)) << "a finished voice is released";
        EXPECT_TRUE(manager.FreeSound(soundId));
    }
}

} // namespace
