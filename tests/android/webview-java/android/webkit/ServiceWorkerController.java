package android.webkit;

/** Stands in for the platform's ServiceWorkerController: keeps the client it is given. */
public class ServiceWorkerController {
  private static final ServiceWorkerController instance = new ServiceWorkerController();
  public ServiceWorkerClient client;

  public static ServiceWorkerController getInstance() { return instance; }

  public void setServiceWorkerClient(ServiceWorkerClient client) {
    vorntest.Calls.add("serviceWorker.setServiceWorkerClient(" + client.getClass().getName() + ")");
    this.client = client;
  }
}
