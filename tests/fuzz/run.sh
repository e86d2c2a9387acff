#!/usr/bin/env bash
# Builds the fuzz targets (the packet codecs, the formula engine, the formula file reader, the object archive,
# the RTF reader, the block file readers and the diary's index reader) with clang's
# libFuzzer (address and undefined-behaviour sanitizers) straight from the sources, then runs each for a
# fixed time.
#
#   tests/fuzz/run.sh [output folder] [seconds per target]
#
# FUZZ_TARGETS (names separated by blanks) runs only those targets.
# Exits 77 (ctest: skipped) when clang++ or libFuzzer is missing, so builds with g++ alone still pass.
# A crash, leak or sanitizer report fails the run; the reproducer is left in the output folder. A reproducer
# worth keeping goes into tests/fuzz/corpus/<target>/, which every run starts its corpus with.
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out" && out="$(cd "$out" && pwd)"
seconds="${2:-20}"
cxx="${FUZZ_CXX:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found; the fuzz targets are skipped"
  exit 77
fi
mkdir -p "$out/obj"
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    "$cxx" -x c++ -fsanitize=fuzzer - -o "$out/probe" >/dev/null 2>&1; then
  echo "fuzz: $cxx cannot build libFuzzer targets; skipped"
  exit 77
fi

launcher=""
command -v ccache >/dev/null 2>&1 && launcher="ccache"
# Shared by every clone of the tree, as the main build's cache is (CMakeLists.txt says how).
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
# The warnings of the main build (CMakeLists.txt), as clang reports them; FUZZ_WERROR=1 (the build sets it for its
# test entry when it treats warnings as errors, as CI does) makes them errors here too.
flags=(-std=c++20 -O1 -gline-tables-only -ffile-prefix-map="$root"=. -fno-omit-frame-pointer -I"$root" -fsanitize=address,undefined
       -fno-sanitize-recover=all -ffp-contract=off -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if [[ "${FUZZ_WERROR:-0}" == 1 ]]; then flags+=(-Werror); fi

# The codecs (only their own sources: the link libraries' connections are not needed) and what they are
# made of: the carried message classes and records, the byte stream and the platform core. Trace texts
# go to a stub.
records=(KLine Tick RealtimePrice WeightData RealtimeLevel2 MerchKLineNode MerchTimeSales KLineSearch TradeTime)
common_sources=("$root"/platform/core/*.cpp "$root"/libs/porthub/DataStream.cpp "$root"/tests/fuzz/TraceStub.cpp)
for r in "${records[@]}"; do common_sources+=("$root/model/$r.cpp"); done
common_sources+=("$root"/model/Mmi*.cpp)
linkhub_sources=()
for f in ClientHeader PackText PackFrame NetTestTable RequestPacker SessionAnswers PriceAnswers SeriesAnswers \
         PlugInAnswers ExtendAnswers; do
  linkhub_sources+=("$root/libs/linkhub/$f.cpp")
done
feedhub_sources=("$root"/libs/feedhub/NewsAnswerUnpacker.cpp "$root"/libs/feedhub/NewsHeader.cpp
                 "$root"/libs/feedhub/NewsScramble.cpp "$root"/libs/feedhub/NewsTextTable.cpp)
# The formula engine: pure computation over the platform core and the model (it reads the K-line record
# and a market's sessions).
model_rest=()
for f in "$root"/model/*.cpp; do
  case " ${common_sources[*]} " in *" $f "*) ;; *) model_rest+=("$f") ;; esac
done
formula_sources=()
for f in "$root"/ioview/formula/*.cpp; do
  [[ "$f" == */ExpertTrade.cpp ]] || formula_sources+=("$f")  # the expert-trade names come from the language table
done
formula_sources+=("$root"/ioview/formula/library/{FormularContent,FormulaFinanceData,XmlText}.cpp "${model_rest[@]}")
# The formula file reader: the stored and plain forms, the cloud text and the download check.
formula_file_sources=("$root"/ioview/formula/library/{FormularDoc,FormularContent,XmlText}.cpp)
# The block file readers: the delivered block configuration and the user's block store over the model, with
# the few common services they use; the hub's time and requests, texts and message boxes come from a stub.
block_file_sources=("$root"/features/blocks/BlockConfig.cpp "$root"/features/userdata/UserBlockManager.cpp
                    "$root"/common/{DebugLog,PathTable,PinyinInitials,PinyinLevel2Table,AppAccount,DamagedFile,HotKey}.cpp
                    "$root"/hub/HotKeyList.cpp "$root"/tests/fuzz/BlockFileStubs.cpp "${model_rest[@]}")

# The investment diary's index and content codecs.
note_sources=("$root"/features/userdata/UserNoteCodec.cpp)

export out cxx launcher root
export flags_str="${flags[*]}"
# Objects made with other flags (warnings turned into errors, say) are made again.
if [[ "$(cat "$out/obj/flags" 2>/dev/null)" != "$flags_str" ]]; then
  rm -f "$out"/obj/*.o "$out"/obj/*.o.d
  printf '%s' "$flags_str" >"$out/obj/flags"
fi

all_sources=("${common_sources[@]}" "${linkhub_sources[@]}" "${feedhub_sources[@]}" "${formula_sources[@]}"
             "$root/tests/fuzz/FuzzUnPackOnePack.cpp" "$root/tests/fuzz/FuzzUnPackNewsPack.cpp"
             "$root/tests/fuzz/FuzzFormula.cpp" "$root/ioview/formula/library/FormularDoc.cpp"
             "$root/tests/fuzz/FuzzFormulaFile.cpp" "$root/controls/RtfText.cpp" "$root/tests/fuzz/FuzzArchive.cpp"
             "$root/tests/fuzz/FuzzRtf.cpp" "${block_file_sources[@]}" "$root/tests/fuzz/FuzzBlockFiles.cpp"
             "${note_sources[@]}" "$root/tests/fuzz/FuzzNoteIndex.cpp")
# An object is rebuilt when its source or any header it included (its .d file) is newer than it. The
# compiles run in the source root, so the paths of the .d files (relative with ccache) resolve there.
printf '%s\n' "${all_sources[@]}" | sort -u | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c '
  cd "$root"
  flags=($flags_str); src="{}"; obj="$out/obj/$(echo "${src#$root/}" | tr "/" "_").o"
  stale=0
  if [[ ! -f "$obj" || ! -f "$obj.d" ]]; then
    stale=1
  else
    for dep in $(sed -e "s/^[^:]*://" -e "s/\\\\$//" "$obj.d"); do
      if [[ "$dep" -nt "$obj" ]]; then stale=1; break; fi
    done
  fi
  # The block readers use the hub and the language table, which the target stands in for without their
  # type information: the dynamic-type check is left out of those sources.
  extra=()
  case "$src" in */features/*|*/common/*|*/hub/HotKeyList.cpp|*/tests/fuzz/BlockFileStubs.cpp|*/tests/fuzz/FuzzBlockFiles.cpp)
    extra=(-fno-sanitize=vptr) ;; esac
  if [[ $stale == 1 ]]; then
    $launcher "$cxx" "${flags[@]}" "${extra[@]}" -fsanitize=fuzzer-no-link -MMD -MF "$obj.d" -c "$src" -o "$obj"
  fi'

objects() { for s in "$@"; do echo "$out/obj/$(echo "${s#$root/}" | tr '/' '_').o"; done; }
link() {  # name, then sources
  local name="$1"; shift
  "$cxx" "${flags[@]}" -fsanitize=fuzzer $(objects "$@") -lz -ldl -lpthread -ltinyxml -lsodium -o "$out/$name"
}
link fuzz_unpack_one_pack "${common_sources[@]}" "${linkhub_sources[@]}" "$root/tests/fuzz/FuzzUnPackOnePack.cpp"
link fuzz_unpack_news_pack "${common_sources[@]}" "${feedhub_sources[@]}" "$root/tests/fuzz/FuzzUnPackNewsPack.cpp"
link fuzz_formula "${common_sources[@]}" "${formula_sources[@]}" "$root/tests/fuzz/FuzzFormula.cpp"
link fuzz_formula_file "${common_sources[@]}" "${formula_file_sources[@]}" "$root/tests/fuzz/FuzzFormulaFile.cpp"
link fuzz_archive "${common_sources[@]}" "$root/tests/fuzz/FuzzArchive.cpp"
link fuzz_rtf "${common_sources[@]}" "$root/controls/RtfText.cpp" "$root/tests/fuzz/FuzzRtf.cpp"
link fuzz_block_files "${common_sources[@]}" "${block_file_sources[@]}" "$root/tests/fuzz/FuzzBlockFiles.cpp"
link fuzz_note_index "${common_sources[@]}" "${note_sources[@]}" "$root/tests/fuzz/FuzzNoteIndex.cpp"

# A clock-faking library preloaded into the run (the whole suite run at a chosen time of day) hangs the
# sanitizer start-up of every target; the targets read no clock, so they run without it.
if [[ "${LD_PRELOAD:-}" == *libfaketime* ]]; then
  LD_PRELOAD="$(tr ': ' '\n\n' <<<"$LD_PRELOAD" | grep -v libfaketime | paste -sd: - || true)"
  [[ -n "$LD_PRELOAD" ]] || unset LD_PRELOAD
fi

# The formula target's dictionary: every name of the keyword table, written by the target itself.
FORMULA_FUZZ_DICT="$out/formula.dict" "$out/fuzz_formula" >/dev/null 2>&1
declare -A extra_args=([fuzz_formula]="-dict=$out/formula.dict")
declare -A max_len=([fuzz_formula]=512)

status=0
for target in ${FUZZ_TARGETS:-fuzz_unpack_one_pack fuzz_unpack_news_pack fuzz_formula fuzz_formula_file fuzz_archive fuzz_rtf fuzz_block_files fuzz_note_index}; do
  corpus="$out/corpus-$target"
  mkdir -p "$corpus"
  # What the runs found is kept in the tree (tests/fuzz/corpus/<target>/) and starts every run's corpus.
  if [[ -d "$root/tests/fuzz/corpus/$target" ]]; then
    for found in "$root/tests/fuzz/corpus/$target"/*; do
      [[ -e "$corpus/$(basename "$found")" ]] || cp "$found" "$corpus/"
    done
  fi
  if [[ $target == fuzz_formula_file && ! -e "$corpus/seed-plain.xml" ]]; then
    printf '%s' '<?xml version="1.0" encoding="utf-8" ?><XMLDATA version="1.0" app="tavrin" data="index"><group1 name="T" type="0"><group2 name="G"><index id="MA" content="ma1:ma(c,n);" password="x"><param name="N" default="5"/><line y="1"/><extraY y="2"/></index></group2></group1><group1 name="S" type="3"><index id="S"/></group1></XMLDATA>' >"$corpus/seed-plain.xml"
  fi
  if [[ $target == fuzz_block_files && ! -e "$corpus/seed-blocks.xml" ]]; then
    printf '%s' '<?xml version="1.0" encoding="gb2312"?><XMLDATA version="1.0"><b0 name="C" id="1" s="0"><b1 n="A" id="7000" s="0" t="1"><m c="*" m="1"/></b1><b1 n="P" id="7008" s="1" t="0" py="p"><m c="6000*" m="1"/><m c="00001" m="2002"/></b1></b0><b0 name="D" id="2" s="1"><b1 n="E" id="100" t="7"/></b0><block name="G" hotkey="g" color="255" head="3" server="1"><merch code="600007" market="1"/><merch code="600007" market="1"/><merch code="X" market="9"/></block></XMLDATA>' >"$corpus/seed-blocks.xml"
  fi
  if [[ $target == fuzz_block_files && ! -e "$corpus/seed-cut-name.xml" ]]; then
    # A user file that stops inside a multi-byte character of an attribute's name.
    printf '<XMLDATA version="1.0"><block name="G"><merch c\xec\xec="*" m="1\xec' >"$corpus/seed-cut-name.xml"
  fi
  if [[ $target == fuzz_rtf && ! -e "$corpus/seed.rtf" ]]; then
    printf '%s' '{\rtf1\ansi\ansicpg936\deff0{\fonttbl{\f0 x;}}{\colortbl;\red255\green0\blue0;}\pard\qc\b t\'"'"'d6\'"'"'d0\u25991?\par{\object{\objdata 01}}\bin2 {}x}' >"$corpus/seed.rtf"
  fi
  if [[ $target == fuzz_note_index && ! -e "$corpus/seed.nhd" ]]; then
    printf 'note\x02\x00\x00\x00\x8c\x00\x00\x00' >"$corpus/seed.nhd"
    for i in 1 2; do printf "\\x0$i\\x00\\x00\\x00\\x10\\x00\\x00\\x00\\x01\\x00\\x00\\x00t\\x00" >>"$corpus/seed.nhd"
      head -c 126 /dev/zero >>"$corpus/seed.nhd"; done
  fi
  # CI draws its inputs from one fixed seed: a slower machine then runs a prefix of the same sequence that a
  # local run of the same corpus goes through, instead of stumbling on a new finding at random.
  seed_args=()
  if [[ "${CI:-}" == "true" ]]; then seed_args=(-seed=1); fi
  echo "fuzz: $target for ${seconds}s"
  if ! (cd "$out" && TZ=Asia/Shanghai "./$target" "$corpus" -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" \
        "${seed_args[@]}" ${extra_args[$target]:-} -print_final_stats=1 -artifact_prefix="$out/$target-" 2>"$out/$target.log"); then
    echo "fuzz: $target FAILED, see $out/$target.log"
    tail -n 40 "$out/$target.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$out/$target.log" | tail -n 2 || true
  fi
done
exit $status
