// The picture: the canvas below the menu bar holds the frame at scale 1, and the
// browser enlarges it by the largest whole number of device pixels that fits.
(function (page) {
  "use strict";
  const canvas = document.getElementById("picture");
  // Desynchronised from the page's own painting: a frame of the game goes to the
  // screen without a repaint of the page around it, a third of the cost.
  const context = canvas.getContext("2d", { alpha: false, desynchronized: true });
  const menubar = document.getElementById("menubar");
  const MaxScale = 8;
  let pictureShown = false;
  // Device pixels to one frame pixel, and the scale the program last asked for.
  let shownScale = 1;
  let askedScale = 0;
  // When the game presented each of its last few thousand frames (performance.now()).
  const presentTimes = [];

  function devicePixels() {
    return window.devicePixelRatio || 1;
  }

  // The page's area below the menu bar, in whole device pixels.
  function pictureArea() {
    const ratio = devicePixels();
    const top = Math.ceil(menubar.getBoundingClientRect().bottom * ratio);
    return { top: top, width: Math.floor(window.innerWidth * ratio), height: Math.floor(window.innerHeight * ratio) - top };
  }

  function inCssPixels(box) {
    const ratio = devicePixels();
    const inCss = {};
    for (const side in box) inCss[side] = box[side] / ratio;
    return inCss;
  }

  // The largest whole scale that fits, and leaves a touch screen's pad its room.
  function pictureScale(width, height, asked) {
    askedScale = asked;
    if (asked > 0) return asked;
    const area = pictureArea();
    let scale = Math.max(1, Math.min(MaxScale, Math.floor(area.width / width), Math.floor(area.height / height)));
    const room = inCssPixels(area);
    while (scale > 1 && !Module.frostoPad.leavesRoom(room, inCssPixels({ width: width * scale, height: height * scale })))
      --scale;
    return scale;
  }

  // Each frame pixel a square of whole device pixels, from a whole device pixel: a
  // size or a position a fraction of a pixel off, as CSS pixels give at a ratio of
  // 1.5, say, would make some blocks wider than others or smooth their edges. The
  // picture sits in the middle of the page, or at its top when the pad goes below.
  function placePicture() {
    const ratio = devicePixels();
    const area = pictureArea();
    const picture = { width: canvas.width * shownScale, height: canvas.height * shownScale };
    const below = Module.frostoPad.goesBelow(inCssPixels(area), inCssPixels(picture));
    const left = Math.max(0, Math.floor((area.width - picture.width) / 2));
    const top = area.top + (below ? 0 : Math.max(0, Math.floor((area.height - picture.height) / 2)));
    canvas.style.width = picture.width / ratio + "px";
    canvas.style.height = picture.height / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = top / ratio + "px";
    Module.frostoPad.place(inCssPixels(area), inCssPixels(picture));
  }

  // The canvas for a picture of `width` x `height` frame pixels, at scale 1 until
  // the first frame comes.
  function openPicture(width, height) {
    canvas.width = width;
    canvas.height = height;
    placePicture();
  }

  function scalePicture(width, height, scale) {
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    shownScale = scale;
    placePicture();
  }

  // Whether the picture would now be drawn at another scale than it is shown at.
  function pictureScaleChanged() {
    return !pictureShown || pictureScale(canvas.width, canvas.height, askedScale) !== shownScale;
  }

  // The scale the picture is shown at, in CSS pixels.
  function openingScale() {
    return Math.max(1, Math.round(shownScale / devicePixels()));
  }

  function showPicture(pixels, width, height, top, rows) {
    context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, rows);
    if (!pictureShown) {
      pictureShown = true;
      page.pictureShown();
      canvas.hidden = false;
      document.body.dataset.firstPicture = performance.now().toFixed(1);
    }
  }

  // Every frame the game presents, also one equal to the last.
  function framePresented() {
    presentTimes.push(performance.now());
    if (presentTimes.length > 4000) presentTimes.splice(0, 1000);
  }
  window.addEventListener("resize", placePicture);

  Object.assign(page, {
    pictureScale, pictureScaleChanged, openPicture, scalePicture, openingScale, showPicture, framePresented, presentTimes,
  });
})(Module.frostoPage);
