-- The lobby's HTTP step against the demo's loopback HTTP peer (scripts/demo starts it and names
-- its port in HALL_DEMO_HTTP_PORT): a notice fetched with BestHttpWWW, awaited by this routine,
-- then a file downloaded with DownloadFile into the data folder (the ".temp" file is the
-- download; the script moves it onto its name).
local log = require('common.log')

local web = {}

function web.Run()
  local port = os.getenv('HALL_DEMO_HTTP_PORT')
  if not port or port == '' then
    log.info('web: no HTTP peer port given, step skipped')
    return
  end
  local base = 'http://127.0.0.1:' .. port

  local www = BestHttpWWW.New(base .. '/notice')
  www.timeout = 10
  www:Send()
  Routine.Await(www)
  log.info('BestHttpWWW: %s, %q', www.error or 'ok', www.text or '')
  www:Dispose()

  local url = base .. '/files/bonus.bin'
  local save = HostCore.Util.dataPath .. 'Downloads/bonus.bin'
  local request = DownloadFile.StartDownload(url, save)
  local total, completed = 0, nil
  request.downloadHandler:RegisteReceiveTotalLengthBack(function(n) total = n end)
  request.downloadHandler:RegisteCompleteBack(function(path) completed = path end)
  Routine.Await(request)
  if completed then
    HostCore.Util.RenameFile(save .. '.temp', save)
    log.info('DownloadFile: %d bytes (announced %d), moved to %s', request.downloadedBytes, total, save)
  else
    log.warn('DownloadFile failed: %s (status %d)', request.error, request.responseCode)
  end
  DownloadFile.Dispose(url)
end

return web
