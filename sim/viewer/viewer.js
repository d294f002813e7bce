// The viewer page: shows the frames the host pushes and turns the mouse, the keyboard and the
// command buttons into the host's commands, one at a time, in order.
"use strict";

const screen = document.getElementById("screen");
const device = document.getElementById("device");
const statusLine = document.getElementById("status");
const sizeLine = document.getElementById("size");
const saveLink = document.getElementById("save");
const log = document.getElementById("log");
const commandList = document.getElementById("commands");

// The screen's size in points, from the latest frame.
let points = { width: 0, height: 0 };

// ---- Frames ----

function showFrame(frame) {
  const source = "data:image/png;base64," + frame.png;
  screen.src = source;
  saveLink.href = source;
  screen.dataset.frame = String(frame.number);
  if (frame.width !== points.width || frame.height !== points.height) {
    points = { width: frame.width, height: frame.height };
    const ratio = frame.width / frame.height;
    screen.style.width = `min(${frame.width}px, calc((100vh - 210px) * ${ratio}))`;
    sizeLine.textContent = `${frame.width} × ${frame.height} points`;
  }
}

function setStatus(state, text) {
  statusLine.dataset.state = state;
  statusLine.textContent = text;
}

// The browser reconnects by itself after a network failure, but gives a stream up for good once
// the host answers it with an error: the host refuses a viewer beyond the few it serves (503), and
// the page asks again, waiting longer each time, until a place is free.
const refusalWaits = [1000, 2000, 4000, 8000];
let refusals = 0;

function watchScreen() {
  const events = new EventSource("/events");
  events.addEventListener("open", () => {
    refusals = 0;
    setStatus("live", "Live");
  });
  events.addEventListener("error", () => {
    if (events.readyState !== EventSource.CLOSED) {
      setStatus("lost", "Reconnecting…");
      return;
    }
    const wait = refusalWaits[Math.min(refusals, refusalWaits.length - 1)];
    refusals += 1;
    setStatus("refused", `Too many viewers: trying again in ${wait / 1000} s`);
    setTimeout(watchScreen, wait);
  });
  events.addEventListener("frame", (event) => showFrame(JSON.parse(event.data)));
}

// ---- Commands ----

let queue = Promise.resolve();

function record(line, failure, output = "") {
  const entry = document.createElement("li");
  entry.className = failure ? "failed" : "done";
  entry.textContent = failure ? `${line}: ${failure}` : line;
  if (output) {
    const printed = document.createElement("pre");
    printed.textContent = output;
    entry.append(printed);
  }
  log.prepend(entry);
  while (log.children.length > 100) {
    log.lastElementChild.remove();
  }
}

// The log shows a command as the host's answer names it (the text of `type` hidden), or by its
// name alone when there is no answer.
async function post(command, argument) {
  let line = command;
  try {
    const response = await fetch("/command", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ command, argument }),
    });
    const answer = await response.json().catch(() => ({}));
    line = answer.line || line;
    record(line, response.ok ? null : answer.error || `HTTP ${response.status}`, answer.output);
  } catch (error) {
    record(line, "the host is not answering");
  }
}

// Commands run in the order they were given, each after the one before has finished.
function send(command, argument = "") {
  queue = queue.then(() => post(command, argument));
  return queue;
}

// ---- Mouse and wheel ----

function pointAt(event) {
  const box = screen.getBoundingClientRect();
  return {
    x: ((event.clientX - box.left) / box.width) * points.width,
    y: ((event.clientY - box.top) / box.height) * points.height,
  };
}

const round = (value) => Math.round(value * 10) / 10;
let press = null;

screen.addEventListener("pointerdown", (event) => {
  if (event.button !== 0 || !points.width) {
    return;
  }
  device.focus();
  screen.setPointerCapture(event.pointerId);
  press = { start: pointAt(event), clientX: event.clientX, clientY: event.clientY };
  event.preventDefault();
});

screen.addEventListener("pointerup", (event) => {
  if (!press) {
    return;
  }
  const { start, clientX, clientY } = press;
  press = null;
  const moved = Math.hypot(event.clientX - clientX, event.clientY - clientY);
  const end = pointAt(event);
  if (moved < 6) {
    send("tapat", `${round(start.x)} ${round(start.y)}`);
  } else {
    const dx = round(end.x - start.x);
    const dy = round(end.y - start.y);
    send("dragat", `${round(start.x)} ${round(start.y)} ${dx} ${dy}`);
  }
});

screen.addEventListener("pointercancel", () => {
  press = null;
});

// Wheel turns gather for a moment into one drag; the content follows as under a finger.
let wheel = null;
screen.addEventListener(
  "wheel",
  (event) => {
    event.preventDefault();
    if (!points.width) {
      return;
    }
    const box = screen.getBoundingClientRect();
    const perPixel = points.width / box.width;
    const lines = event.deltaMode === 1 ? 40 : 1;
    if (!wheel) {
      wheel = { at: pointAt(event), dx: 0, dy: 0, timer: 0 };
    }
    wheel.dx -= event.deltaX * lines * perPixel;
    wheel.dy -= event.deltaY * lines * perPixel;
    clearTimeout(wheel.timer);
    wheel.timer = setTimeout(() => {
      const { at, dx, dy } = wheel;
      wheel = null;
      const limit = (value) => round(Math.max(-3000, Math.min(3000, value)));
      send("dragat", `${round(at.x)} ${round(at.y)} ${limit(dx)} ${limit(dy)}`);
    }, 150);
  },
  { passive: false },
);

// ---- Keyboard ----

// Typed characters gather for a moment into one `type`; spaces at either end go as keys, since
// the host trims a command's argument.
let typed = "";
let typingTimer = 0;

function flushTyping() {
  clearTimeout(typingTimer);
  const [, before, text, after] = typed.match(/^( *)(.*?)( *)$/s);
  typed = "";
  for (const _ of before) send("key", "space");
  if (text) send("type", text);
  for (const _ of after) send("key", "space");
}

device.addEventListener("focus", () => device.classList.add("typing"));
device.addEventListener("blur", () => device.classList.remove("typing"));
device.addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.metaKey || event.altKey) {
    return;
  }
  const keys = { Enter: "return", Backspace: "delete" };
  if (keys[event.key]) {
    flushTyping();
    send("key", keys[event.key]);
  } else if (event.key.length === 1) {
    typed += event.key;
    clearTimeout(typingTimer);
    typingTimer = setTimeout(flushTyping, 120);
  } else {
    return;
  }
  event.preventDefault();
});

// ---- The host's command table ----

// A usage such as "social ACCOUNT | social cancel | social fail CODE" (or "remote play|pause")
// gives a button for each alternative without placeholders ("social cancel") and one field for
// the rest.
function controlsFor(command) {
  const buttons = [];
  const fields = [];
  for (const alternative of command.usage.split(/\s*\|\s*/)) {
    const words = alternative.trim().split(/\s+/);
    const rest = words[0] === command.name ? words.slice(1) : words;
    if (rest.every((word) => /^[a-z][a-z0-9-]*$/.test(word))) {
      buttons.push(rest.join(" "));
    } else {
      fields.push(rest.join(" "));
    }
  }
  return { buttons, fields };
}

function makeButton(label, onClick, primary) {
  const button = document.createElement("button");
  button.type = "button";
  button.textContent = label;
  if (primary) {
    button.className = "primary";
  }
  if (onClick) {
    button.addEventListener("click", onClick);
  }
  return button;
}

// Examples offered in a command's field (the host's table says how each is written).
const examples = {
  openurl: ["https://www.lumora.test/shows/drama/harbour-lights", "https://www.lumora.test/search"],
  push: ['{"link": {"type": "show", "showId": "night-ward"}}'],
  social: ["viewer@lumora.test", "binger@lumora.test", "new.viewer@lumora.test", "fail 500"],
  screenshot: ["viewer.png"],
};

// What is typed for the device may be a password: its field keeps nothing once sent, and the
// browser neither offers nor remembers what was typed there.
const secretFields = new Set(["type"]);

function addCommand(command, quickRow) {
  const { buttons, fields } = controlsFor(command);
  if (!fields.length) {
    for (const argument of buttons) {
      const label = argument ? `${command.name} ${argument}` : command.name;
      const button = makeButton(label, () => send(command.name, argument));
      button.dataset.command = label;
      quickRow.append(button);
    }
    return;
  }
  const row = document.createElement("div");
  row.className = "command";
  row.title = command.usage;
  const name = document.createElement("span");
  name.className = "name";
  name.textContent = command.name;
  const actions = document.createElement("div");
  actions.className = "actions";
  for (const argument of buttons) {
    const button = makeButton(argument || command.name, () => send(command.name, argument));
    button.dataset.command = `${command.name} ${argument}`.trim();
    actions.append(button);
  }
  const form = document.createElement("form");
  const input = document.createElement("input");
  input.placeholder = fields.join(" | ");
  input.setAttribute("aria-label", command.usage);
  input.name = command.name;
  const secret = secretFields.has(command.name);
  if (secret) {
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
  }
  if (examples[command.name]) {
    const list = document.createElement("datalist");
    list.id = `examples-${command.name}`;
    for (const example of examples[command.name]) {
      list.append(new Option(example));
    }
    input.setAttribute("list", list.id);
    form.append(list);
  }
  const run = makeButton("Run", null, true);
  run.type = "submit";
  form.append(input, run);
  form.addEventListener("submit", (event) => {
    event.preventDefault();
    send(command.name, input.value.trim());
    if (secret) {
      input.value = "";
    }
  });
  actions.append(form);
  row.append(name, actions);
  commandList.append(row);
}

async function loadCommands() {
  const response = await fetch("/commands");
  const { commands } = await response.json();
  const quickRow = document.createElement("div");
  quickRow.className = "actions quick";
  commandList.append(quickRow);
  for (const command of commands) {
    addCommand(command, quickRow);
  }
}

watchScreen();
loadCommands().catch(() => record("commands", "the host's command table could not be read"));
