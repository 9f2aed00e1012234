// The board on the page (cm-chessboard): shows positions, takes moves by
// drag or by click, offers the promotion choice, and draws the last move
// and the engine's best moves. It knows no rules itself: rules.movesFrom
// (square) lists the legal moves from a square and rules.play(from, to,
// promotion) plays one, so a move the rules do not know snaps back.
import { Chessboard, COLOR, INPUT_EVENT_TYPE, BORDER_TYPE } from 'cm-chessboard/src/Chessboard.js';
import { Markers, MARKER_TYPE } from 'cm-chessboard/src/extensions/markers/Markers.js';
import { Arrows as BoardArrows } from 'cm-chessboard/src/extensions/arrows/Arrows.js';
import { PromotionDialog, PROMOTION_DIALOG_RESULT_TYPE } from 'cm-chessboard/src/extensions/promotion-dialog/PromotionDialog.js';

const LAST_MOVE = { class: 'marker-last-move', slice: 'markerSquare' };
const CHECK = { class: 'marker-check', slice: 'markerCircle' };
const BEST_MOVE = { class: 'arrow-best' };
// The first moves of the engine's further lines: thinner, and fainter (the
// stylesheet).
const OTHER_MOVE = { class: 'arrow-other', width: 0.6 };
// A reviewed move and the better one, each in its own colour.
const PLAYED_MOVE = { class: 'arrow-played' };
const BETTER_MOVE = { class: 'arrow-better' };

// The board's arrows, a type's line as wide as the library draws it times
// the type's width (1 without); the head follows the line's width.
class Arrows extends BoardArrows {
  drawArrow(arrow) {
    super.drawArrow(arrow);
    if (!arrow.type.width) return;
    const line = this.arrowGroup.lastElementChild.querySelector('.arrow-line');
    line.setAttribute('stroke-width', `${parseFloat(line.getAttribute('stroke-width')) * arrow.type.width}px`);
  }
}

export class BoardView {
  #bestMovesKey = '';  // the engine's arrows drawn, as showBestMoves keys them

  constructor(element, assetsUrl, rules) {
    this.rules = rules;
    this.inputColour = null;
    this.board = new Chessboard(element, {
      assetsUrl,
      style: { borderType: BORDER_TYPE.none, pieces: { file: 'pieces/standard.svg' }, animationDuration: 200 },
      extensions: [
        { class: Markers, props: { autoMarkers: MARKER_TYPE.frame } },
        { class: Arrows, props: { headSize: 6 } },
        { class: PromotionDialog, props: { language: 'en' } },
      ],
    });
    this.handler = (event) => this.#input(event);
  }

  // Shows a position: fen, the last move { from, to } or null, and the
  // square of a king in check or null. Waits for a move being put down on
  // the board to finish, so that the board's own step comes first.
  show(fen, lastMove, checkSquare, animate = true) {
    return this.board.state.moveInputProcess.then(() => {
      this.board.removeMarkers(LAST_MOVE);
      this.board.removeMarkers(CHECK);
      if (lastMove) {
        this.board.addMarker(LAST_MOVE, lastMove.from);
        this.board.addMarker(LAST_MOVE, lastMove.to);
      }
      if (checkSquare) this.board.addMarker(CHECK, checkSquare);
      return this.board.setPosition(fen, animate);
    });
  }

  // The first moves of the engine's lines as arrows, best first ({ from,
  // to } or null each; none for an empty list): the best one's the arrow
  // of a single line, drawn last, over the fainter others. Two lines from
  // one square to the same (promotions) share an arrow.
  // The board redraws its arrows at each change: the same ones again
  // change nothing.
  showBestMoves(moves) {
    const arrows = [];
    const drawn = new Set();
    moves.forEach((move, index) => {
      if (!move || drawn.has(move.from + move.to)) return;
      drawn.add(move.from + move.to);
      arrows.push({ type: index === 0 ? BEST_MOVE : OTHER_MOVE, move });
    });
    const key = arrows.map(({ type, move }) => `${type.class} ${move.from}${move.to}`).join(',');
    if (key === this.#bestMovesKey) return;
    this.#bestMovesKey = key;
    this.board.removeArrows(BEST_MOVE);
    this.board.removeArrows(OTHER_MOVE);
    for (const { type, move } of arrows.reverse()) this.board.addArrow(type, move.from, move.to);
  }

  // A judged move and the engine's better one as two arrows ({ played,
  // better }, each { from, to }), or none.
  showReviewMoves(moves) {
    this.board.removeArrows(PLAYED_MOVE);
    this.board.removeArrows(BETTER_MOVE);
    if (moves && moves.played) this.board.addArrow(PLAYED_MOVE, moves.played.from, moves.played.to);
    if (moves && moves.better) this.board.addArrow(BETTER_MOVE, moves.better.from, moves.better.to);
  }

  // Who may move pieces: 'w', 'b', 'both' or null.
  allowInput(colour) {
    if (colour === this.inputColour) return;
    this.inputColour = colour;
    this.board.disableMoveInput();
    if (colour) this.board.enableMoveInput(this.handler, colour === 'w' ? COLOR.white : colour === 'b' ? COLOR.black : undefined);
  }

  get orientation() {
    return this.board.getOrientation() === COLOR.white ? 'w' : 'b';
  }

  setOrientation(colour) {
    if (colour === this.orientation) return Promise.resolve();
    return this.board.setOrientation(colour === 'w' ? COLOR.white : COLOR.black);
  }

  #input(event) {
    switch (event.type) {
      case INPUT_EVENT_TYPE.moveInputStarted: {
        const moves = this.rules.movesFrom(event.squareFrom);
        this.board.removeLegalMovesMarkers();
        this.board.addLegalMovesMarkers(moves);
        return moves.length > 0;
      }
      case INPUT_EVENT_TYPE.validateMoveInput: {
        this.board.removeLegalMovesMarkers();
        const { squareFrom: from, squareTo: to } = event;
        const moves = this.rules.movesFrom(from).filter((move) => move.to === to);
        if (moves.length === 0) return false;
        if (moves[0].promotion) {
          const colour = moves[0].color === 'w' ? COLOR.white : COLOR.black;
          this.board.showPromotionDialog(to, colour, (result) => {
            if (result && result.type === PROMOTION_DIALOG_RESULT_TYPE.pieceSelected) this.rules.play(from, to, result.piece.charAt(1));
            else this.rules.play(null);
          });
          return true;
        }
        // The board puts the piece down after this returns: play the move
        // once it has.
        Promise.resolve().then(() => this.rules.play(from, to));
        return true;
      }
      case INPUT_EVENT_TYPE.moveInputCanceled:
      case INPUT_EVENT_TYPE.moveInputFinished:
        this.board.removeLegalMovesMarkers();
        return undefined;
      default:
        return undefined;
    }
  }
}
