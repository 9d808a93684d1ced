#!/usr/bin/env bash
# The viewer's mutation run: seeded hostile files made from pydicom's samples and the build's own
# files, each opened by the viewer in ViewerMutationRun's workers. DOVAROZ_MUTATION_FILES (2000),
# DOVAROZ_MUTATION_SEED (1) and DOVAROZ_MUTATION_WORKERS (4) change the run. The files of a passing
# run are removed; a failing run keeps them beside its manifest.
#   run-mutation.sh WINE_RUN EXE OUTDIR BUILD_SAMPLE_DIR...
set -euo pipefail
wine_run="$1"; exe="$2"; out="$3"; shift 3
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3  # Debian's, with its pydicom
pydicom_samples="$("$python" -c 'import os, pydicom.data; print(os.path.join(os.path.dirname(pydicom.data.__file__), "test_files"))')"
rm -rf "$out"
"$python" "$here/make-mutants.py" "$out" "${DOVAROZ_MUTATION_FILES:-2000}" "${DOVAROZ_MUTATION_SEED:-1}" \
  "$pydicom_samples" "$@"
winpath() { echo "Z:${1//\//\\}"; }
if "$wine_run" "$exe" "$(winpath "$out")" "${DOVAROZ_MUTATION_WORKERS:-4}"; then
  find "$out" -name '*.dcm' -delete
else
  echo "the files are kept in $out (manifest.tsv says what was done to each)"
  exit 1
fi
