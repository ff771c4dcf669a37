// The picture: the canvas below the menu bar, at the largest whole scale that
// fits, one canvas pixel on one device pixel.
(function (page) {
  "use strict";
  const canvas = document.getElementById("picture");
  const context = canvas.getContext("2d", { alpha: false });
  const menubar = document.getElementById("menubar");
  const MaxScale = 8;
  let pictureWidth = 0;
  let pictureShown = false;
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
    if (asked > 0) return asked;
    const area = pictureArea();
    let scale = Math.max(1, Math.min(MaxScale, Math.floor(area.width / width), Math.floor(area.height / height)));
    const room = inCssPixels(area);
    while (scale > 1 && !Module.frostoPad.leavesRoom(room, inCssPixels({ width: width * scale, height: height * scale })))
      --scale;
    return scale;
  }

  // One canvas pixel on one device pixel, at a whole device pixel: a position half
  // a pixel off, as centring in CSS pixels gives, would smooth every edge.
  function placePicture() {
    const ratio = devicePixels();
    const area = pictureArea();
    const left = Math.max(0, Math.floor((area.width - canvas.width) / 2));
    canvas.style.width = canvas.width / ratio + "px";
    canvas.style.height = canvas.height / ratio + "px";
    canvas.style.left = left / ratio + "px";
    canvas.style.top = area.top / ratio + "px";
    Module.frostoPad.place(inCssPixels(area), inCssPixels({ width: canvas.width, height: canvas.height }));
  }

  // The canvas for a picture of `width` x `height` frame pixels, at scale 1 until
  // the first frame comes.
  function openPicture(width, height) {
    pictureWidth = width;
    canvas.width = width;
    canvas.height = height;
    placePicture();
  }

  // The scale the picture is shown at, in CSS pixels; 1 before it is opened.
  function openingScale() {
    return pictureWidth > 0 ? Math.max(1, Math.round(canvas.width / pictureWidth / devicePixels())) : 1;
  }

  function showPicture(pixels, width, height, top, rows) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      placePicture();
    }
    context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, top, width, rows);
    if (!pictureShown) {
      pictureShown = true;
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

  Object.assign(page, { pictureScale, openPicture, openingScale, showPicture, framePresented, presentTimes });
})(Module.frostoPage);
