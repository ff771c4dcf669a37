-- wrk script: posts the prepared score forms (FORMS_FILE), each once, spread over
-- the threads, and counts the replies that say "recorded".
local threads = {}

function setup(thread)
  thread:set("id", #threads)
  table.insert(threads, thread)
end

function init(args)
  forms = {}
  local index = 0
  for line in io.lines(os.getenv("FORMS_FILE")) do
    if index % tonumber(os.getenv("WRK_THREADS")) == id then table.insert(forms, line) end
    index = index + 1
  end
  next_form = 1
  recorded = 0
  other = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  local body = forms[next_form]
  next_form = next_form + 1
  if body == nil then error("out of prepared forms: prepare more") end
  return wrk.format(nil, "/r0002.asp", nil, body)
end

function response(status, headers, body)
  if body == "0" then recorded = recorded + 1 else other = other + 1 end
end

function done(summary, latency, requests)
  local total_recorded, total_other = 0, 0
  for _, thread in ipairs(threads) do
    total_recorded = total_recorded + thread:get("recorded")
    total_other = total_other + thread:get("other")
  end
  io.write(string.format("replies: %d recorded, %d other\n", total_recorded, total_other))
  io.write(string.format("latency: p50 %.1f ms, p90 %.1f ms, p99 %.1f ms, max %.1f ms\n",
    latency:percentile(50) / 1000, latency:percentile(90) / 1000, latency:percentile(99) / 1000,
    latency.max / 1000))
end
