// The pad of a phone or tablet: four grey arms in the game's look, each an
// arrow key held while a finger rests on it. Where the finger is, seen from the
// pad's middle, chooses the arm, so a thumb may slide round without lifting.
// The pad never covers the picture: it sits below it on a tall screen, beside
// it on a wide one, and the picture takes a smaller scale where neither has room.
Module.frostoPad = (function () {
  "use strict";
  const pad = document.getElementById("pad");
  const shown = matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  // Sizes in CSS pixels: the room the pad needs at least, the most it takes, its margin.
  const Least = 112;
  const Most = 168;
  const Margin = 8;
  // The arms in the order of the game's keys: Left, Right, Up, Down; their grid cells.
  const arms = [
    { name: "Vänster", row: 2, column: 1, turn: 0 },
    { name: "Höger", row: 2, column: 3, turn: 180 },
    { name: "Upp", row: 1, column: 2, turn: 90 },
    { name: "Ner", row: 3, column: 2, turn: 270 },
  ];
  let steering = -1;

  function draw() {
    const svg = "http://www.w3.org/2000/svg";
    arms.forEach((arm, index) => {
      const button = document.createElement("div");
      button.className = "arm";
      button.dataset.key = index;
      button.setAttribute("role", "button");
      button.setAttribute("aria-label", arm.name);
      button.style.gridArea = arm.row + " / " + arm.column;
      const arrow = document.createElementNS(svg, "svg");
      arrow.setAttribute("viewBox", "0 0 10 10");
      arrow.style.transform = "rotate(" + arm.turn + "deg)";
      const head = document.createElementNS(svg, "polygon");
      head.setAttribute("points", "2,5 7,1 7,9");
      arrow.appendChild(head);
      button.appendChild(arrow);
      pad.appendChild(button);
    });
    const middle = document.createElement("div");
    middle.className = "middle";
    pad.appendChild(middle);
  }

  // The arm under a finger at (x, y) on the page; -1 in the pad's middle cell.
  function armAt(x, y) {
    const box = pad.getBoundingClientRect();
    const dx = x - (box.left + box.width / 2);
    const dy = y - (box.top + box.height / 2);
    if (Math.max(Math.abs(dx), Math.abs(dy)) < box.width / 6) return -1;
    if (Math.abs(dx) > Math.abs(dy)) return dx < 0 ? 0 : 1;
    return dy < 0 ? 2 : 3;
  }

  function steer(index) {
    if (index === steering) return;
    steering = index;
    for (const button of pad.querySelectorAll(".arm"))
      button.classList.toggle("held", Number(button.dataset.key) === index);
    Module.frostoPage.steer(index);
  }

  if (shown) {
    draw();
    pad.hidden = false;
    pad.addEventListener("pointerdown", (event) => {
      pad.setPointerCapture(event.pointerId);
      steer(armAt(event.clientX, event.clientY));
      event.preventDefault();
    });
    pad.addEventListener("pointermove", (event) => {
      if (pad.hasPointerCapture(event.pointerId)) steer(armAt(event.clientX, event.clientY));
    });
    for (const kind of ["pointerup", "pointercancel", "lostpointercapture"])
      pad.addEventListener(kind, () => steer(-1));
    // A long press would open the browser's own menu over the game.
    pad.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // Where the pad goes beside a picture of `picture` CSS pixels in an `area` of CSS
  // pixels: below it or on its left, whichever has more room, and its side there;
  // a side of 0 when neither has room.
  function room(area, picture) {
    const below = Math.min(area.width, area.height - picture.height) - 2 * Margin;
    const beside = Math.min(area.height, (area.width - picture.width) / 2) - 2 * Margin;
    const side = Math.min(Most, Math.max(below, beside));
    return { below: below >= beside, side: side >= Least ? side : 0 };
  }

  // Whether the pad goes below a picture of `picture` CSS pixels in `area`.
  function goesBelow(area, picture) {
    if (!shown) return false;
    const { below, side } = room(area, picture);
    return below && side > 0;
  }

  // Whether a picture of `picture` CSS pixels leaves the pad its room in `area`.
  function leavesRoom(area, picture) {
    return !shown || room(area, picture).side > 0;
  }

  // Puts the pad in the middle of its room, or over the picture's lower left corner
  // when a scale asked for in the address leaves it none.
  function place(area, picture) {
    if (!shown) return;
    const { below, side } = room(area, picture);
    let size = Most;
    let left = Margin;
    let top = area.top + area.height - Margin - Most;
    if (side > 0 && below) {
      size = side;
      left = (area.width - side) / 2;
      top = area.top + picture.height + (area.height - picture.height - side) / 2;
    } else if (side > 0) {
      size = side;
      left = ((area.width - picture.width) / 2 - side) / 2;
      top = area.top + (area.height - side) / 2;
    }
    pad.classList.toggle("over", side === 0);
    pad.style.width = pad.style.height = Math.floor(size) + "px";
    pad.style.left = Math.floor(left) + "px";
    pad.style.top = Math.floor(top) + "px";
  }

  return { shown: shown, leavesRoom: leavesRoom, goesBelow: goesBelow, place: place };
})();
