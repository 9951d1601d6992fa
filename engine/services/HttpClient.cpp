// The HTTP client's worker thread and the hand-over of answers to the main thread.
#include "engine/services/HttpClient.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/services/CurlHttpTransport.h"
#include "engine/services/MainThreadQueue.h"

namespace eng {

namespace {
HttpClient* g_instance = nullptr;
}

// Only plain data crosses threads: the request object is carried as an opaque pointer and
// touched on the main thread alone.
struct HttpClient::Worker {
    struct Job {
        HttpRequest* request;
        HttpExchangeRequest exchange;
    };

    // Guards jobs, transport and stopping, which both threads use. queue and life are set in the
    // client's constructor, before the thread can exist, so run() reads them without the lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::shared_ptr<HttpTransport> transport;
    bool stopping = false;
    std::thread thread;
    MainThreadQueue* queue = nullptr;
    std::weak_ptr<Life> life;

    void run() {
        for (;;) {
            Job job;
            std::shared_ptr<HttpTransport> current;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Tested before the jobs, so a shutdown ends the loop even if work is still
                // queued.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                // Holding its own reference lets the exchange finish on this transport even if
                // setTransport() swaps in another meanwhile. perform() then runs with the mutex
                // free, so send() need not wait for the network.
                current = transport;
            }
            postDelivery(*queue, life, job.request, current->perform(job.exchange));
        }
    }
};

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient();
    return g_instance;
}

void HttpClient::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport)
    : HttpClient(std::move(transport), MainThreadQueue::shared()) {}

HttpClient::HttpClient(std::shared_ptr<HttpTransport> transport, MainThreadQueue& queue)
    : queue_(queue), life_(std::make_shared<Life>(Life{this})), worker_(new Worker) {
    worker_->queue = &queue_;
    worker_->life = life_;
    worker_->transport = transport ? std::move(transport) : std::make_shared<CurlHttpTransport>();
}

HttpClient::~HttpClient() {
    life_->client = nullptr;  // completions still queued only release their requests
    std::deque<Worker::Job> dropped;
    std::shared_ptr<HttpTransport> transport;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stopping = true;
        dropped.swap(worker_->jobs);
        transport = worker_->transport;
    }
    // Comes before the join, which would otherwise last until the running exchange ended by
    // itself, by default up to 60 s.
    transport->abortAll();
    worker_->wake.notify_all();
    // The thread exists only if send() ever queued a job; a client that never did has nothing to
    // join.
    if (worker_->thread.joinable()) worker_->thread.join();
    for (Worker::Job& job : dropped) job.request->release();
    if (g_instance == this) g_instance = nullptr;
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    if (!transport) transport = std::make_shared<CurlHttpTransport>();
    std::lock_guard<std::mutex> lock(worker_->mutex);
    worker_->transport = std::move(transport);
}

// Called on the sending thread. The time-outs and size limit are copied here, so changing them
// later leaves queued requests as they were.
HttpExchangeRequest HttpClient::exchangeFor(const HttpRequest* request) const {
    HttpExchangeRequest exchange;
    exchange.method = request->getRequestType() == HttpRequest::Type::Post ? HttpExchangeRequest::Method::Post
                                                                           : HttpExchangeRequest::Method::Get;
    exchange.url = request->getUrl();
    exchange.body = request->getRequestData();
    exchange.headers = request->getHeaders();
    exchange.connectTimeoutMs = connectTimeoutMs_;
    exchange.timeoutMs = timeoutMs_;
    exchange.maxResponseBytes = maxResponseBytes_;
    return exchange;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Balanced by one release: in deliver(), in the closure of postDelivery() when the client is
    // gone, or in the destructor for a job never started.
    request->retain();
    ++pending_;
    std::shared_ptr<HttpTransport> transport;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        transport = worker_->transport;
    }
    if (!transport->runsOnWorker()) {
        postDelivery(queue_, life_, request, transport->perform(exchangeFor(request)));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->jobs.push_back(Worker::Job{request, exchangeFor(request)});
        // The first queued job starts the thread. The raw Worker pointer it captures stays valid
        // because the destructor joins before worker_ is freed.
        if (!worker_->thread.joinable())
            worker_->thread = std::thread([worker = worker_.get()] { worker->run(); });
    }
    worker_->wake.notify_one();
}

// Static because it may run on the worker thread: it only carries the request pointer, and the
// closure decides on the main thread whether the client still exists.
void HttpClient::postDelivery(MainThreadQueue& queue, std::weak_ptr<Life> owner, HttpRequest* request,
                              HttpExchangeResult result) {
    queue.post([owner, request, result = std::move(result)]() {
        std::shared_ptr<Life> alive = owner.lock();
        if (alive && alive->client) {
            alive->client->deliver(request, result);
        } else {
            request->release();
        }
    });
}

void HttpClient::deliver(HttpRequest* request, const HttpExchangeResult& result) {
    // Counted down before the completion runs, so a completion that reads pendingCount() no longer
    // sees its own request, and one that sends again adds to a correct count.
    --pending_;
    HttpResponse* response = nullptr;
    if (!result.noResponse) {
        response = new HttpResponse(request);
        response->setResponseCode(result.statusCode);
        // A finished 404 gives completed = true but statusCode = 404, so it is marked failed while
        // code and body are still passed on.
        response->setSucceed(result.completed && result.statusCode == 200);
        response->setResponseData(result.body);
        response->setErrorBuffer(result.error);
    }
    request->complete(this, response);
    // Drops only this function's reference; a completion that retained the response keeps it, and
    // through it the request. No client member is used after the completion.
    if (response) response->release();
    request->release();
}

}  // namespace eng
