// The "Evaluation terms" panel (#eval-terms) of the analysis area: the
// place for a term-by-term table of the engine's static evaluation of the
// position looked at. It stays hidden until that table is computed; the
// page calls showEvalTerms with every position it shows.
export function showEvalTerms(fen) {
  void fen;
}
