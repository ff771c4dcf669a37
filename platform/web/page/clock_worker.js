// The speed probe's counting, away from the page: how often the calendar clock
// (whole seconds of Date.now(), as the program reads it) can be read before it
// passes the second asked for. The page goes on meanwhile.
"use strict";
onmessage = (event) => {
  const last = event.data;
  let count = 0;
  while (Math.floor(Date.now() / 1000) <= last) ++count;
  postMessage(count);
};
